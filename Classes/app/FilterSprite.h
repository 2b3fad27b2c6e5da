#pragma once

#include "engine/scene/Sprite.h"

// A sprite that can be drawn through a colour matrix or a blur. Until then it is drawn like any other.
class FilterSprite : public engine::Sprite {
public:
    static FilterSprite* create() { return engine::make<FilterSprite>(); }
    // Each gives null for a picture that is missing.
    static FilterSprite* create(const std::string& file);
    static FilterSprite* create(const std::string& file, const engine::Rect& rect);
    static FilterSprite* createWithTexture(engine::Texture* texture);
    static FilterSprite* createWithTexture(engine::Texture* texture, const engine::Rect& rect);
    static FilterSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static FilterSprite* createWithSpriteFrameName(const std::string& name);

    // Changes the matrix, but does not switch the filter on.
    void setFilterMat(const engine::Mat4& matrix);
    void setGrayColorMat();
    void setNoneColorMat();
    void setGreyBlur();
    void setGaussianExtBlur();
    void reset();

private:
    static constexpr engine::Mat4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    engine::Mat4 m_matrix = kIdentity;
    bool m_filterOn = false;
};
