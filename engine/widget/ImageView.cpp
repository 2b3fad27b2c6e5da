/*
 * Wraps a nine-slice picture and a progress bar as widgets, passing each size on to the inner node
 * so that both stay equal. An image also remembers whether its size was set from outside, which
 * decides if a new picture changes it.
 */
#include "engine/widget/ImageView.h"

namespace engine {

ImageView::ImageView() : m_picture(NineSlice::create()) {
    m_picture->setAnchorPoint(anchor::kBottomLeft);
    m_picture->setSliced(false);
    addPart(m_picture);
}

ImageView* ImageView::create(std::string_view picture) {
    ImageView* view = make<ImageView>();
    view->loadTexture(picture);
    return view;
}

void ImageView::loadTexture(std::string_view picture) {
    m_picture->setPicture(picture);
    if (m_ownSize) {
        m_picture->setContentSize(getContentSize());
    } else {
        sizeToPicture();
    }
}

void ImageView::setSliced(bool sliced) {
    // Kept here as well, because createCopy() reads it.
    m_sliced = sliced;
    m_picture->setSliced(sliced);
}

void ImageView::setContentSize(Size size) {
    m_ownSize = true;
    Widget::setContentSize(size);
    m_picture->setContentSize(size);
}

void ImageView::sizeToPicture() {
    setContentSize(m_picture->getOriginalSize());
    // Must come after setContentSize(), which sets the flag to true; otherwise the next picture
    // would be squeezed into this one's size.
    m_ownSize = false;
}

Widget* ImageView::createCopy() const {
    ImageView* copy = create();
    copy->m_picture->setSpriteFrame(m_picture->getSpriteFrame());
    copy->m_picture->setFlippedX(m_picture->isFlippedX());
    copy->setSliced(m_sliced);
    copy->setContentSize(getContentSize());
    // Restores the original's flag after setContentSize() has set it, so a copy of a self-sizing
    // image still follows its pictures.
    copy->m_ownSize = m_ownSize;
    return copy;
}

LoadingBar* LoadingBar::create(std::string_view picture) {
    LoadingBar* bar = make<LoadingBar>();
    bar->m_bar = ProgressBar::create(picture);
    bar->m_bar->setAnchorPoint(anchor::kBottomLeft);
    bar->addPart(bar->m_bar);
    // Needs m_bar to be set already, since the override passes the size on to it.
    bar->setContentSize(bar->m_bar->getContentSize());
    bar->setPercent(100);
    return bar;
}

void LoadingBar::setContentSize(Size size) {
    Widget::setContentSize(size);
    m_bar->setContentSize(size);
}

Widget* LoadingBar::createCopy() const {
    LoadingBar* copy = create({});
    copy->m_bar->setSpriteFrame(m_bar->getSpriteFrame());
    copy->setContentSize(getContentSize());
    copy->setPercent(getPercent());
    return copy;
}

}  // namespace engine
