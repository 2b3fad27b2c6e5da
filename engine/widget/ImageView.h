#pragma once

#include "engine/scene/Sprite.h"
#include "engine/widget/Widget.h"

namespace engine {

// A picture as a widget. It takes the size of each new picture until it is given a size of its own.
class ImageView : public Widget {
public:
    static ImageView* create(std::string_view picture = {});
    ImageView();

    void loadTexture(std::string_view picture);  // frame or file; an empty name blanks it
    void setSliced(bool sliced);
    void setContentSize(Size size) override;
    void sizeToPicture();  // and to every later one
    NineSlice* getRenderer() const { return m_picture; }

protected:
    Widget* createCopy() const override;

private:
    NineSlice* m_picture;
    bool m_ownSize = false;
    bool m_sliced = false;
};

// A bar that fills from the left.
class LoadingBar : public Widget {
public:
    static LoadingBar* create(std::string_view picture);

    float getPercent() const { return m_bar->getPercentage(); }
    void setPercent(float percent) { m_bar->setPercentage(percent); }
    void setContentSize(Size size) override;

protected:
    Widget* createCopy() const override;

private:
    ProgressBar* m_bar = nullptr;
};

}  // namespace engine
