#pragma once

#include <string>

#include "ui/DynamicExpandBox.h"

// The help and information box: a title over plain or coloured lines, shrunk to fit the screen when it must.
// Fill it, call show(), then hand it to kit::showCentred().
class UnLockLevelBox : public DynamicExpandBox {
public:
    static UnLockLevelBox* create(const std::string& frame, const std::string& title, engine::Size size);
    bool init(const std::string& frame, const std::string& title, engine::Size size);

    // A rich line takes its colours from its markup and has a fixed size; a plain line loses its markup.
    void addContent(const std::string& text, engine::Color color, int fontSize, bool rich = false, bool up = false,
                    engine::Align alignment = engine::Align::Center);
    void show() override;

    engine::RichText* getRichText(const std::string& markup) const;
    float getRichTextHeightByContent(const std::string& markup) const;
    // The height of one small line, or of two when the text needs more than one.
    float getRichTextHeight(const std::string& markup) const;
    static std::string getCommonModelContent(const std::string& markup);

    const std::string& gettitle() const { return m_title; }

protected:
    engine::Size getCustomZoneHeight(const std::string& zone) override;
    engine::Node* getCustomNode(const std::string& zone) override;

private:
    std::string m_title;
};
