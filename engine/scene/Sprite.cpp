/*
 * Draws pictures from sprite frames whose empty margins may have been trimmed away. Plain sprites,
 * nine-slices and progress bars differ in which source and target rectangles they choose;
 * drawPiece() turns each pair into one quad, handling trimming, stretching and flipping. Pictures
 * arrive through the virtual setSpriteFrame(), which also resets the content size, so a custom
 * size has to be set after the picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr char kPlaceholderPicture[] = "Sprite.png";

template <class Kind>
Kind* createShowing(std::string_view picture) {
    // The object is complete before setPicture() runs, so its virtual call to setSpriteFrame()
    // reaches the override of Kind.
    Kind* sprite = make<Kind>();
    sprite->setPicture(picture);
    return sprite;
}

// The four edges of a row or column of slices. Borders that do not fit shrink together.
std::array<float, 4> sliceEdges(float length, float first, float last) {
    // With a length of 30 and borders of 40 and 20, shrink is 0.5 and the edges are 0, 20, 20, 30:
    // the middle vanishes and the borders never overlap.
    const float shrink = first + last > length ? length / (first + last) : 1;
    return {0, first * shrink, length - last * shrink, length};
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint(anchor::kCenter);
}

Sprite* Sprite::create(std::string_view picture) {
    return createWithFrame(frames().findOrLoad(picture));
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createOrPlaceholder(std::string_view picture) {
    if (Sprite* sprite = create(picture)) return sprite;
    const std::string complaint = formatText("create sprite failed. filename: [%s]", picture);
    reportProblem(complaint);
    Sprite* placeholder = create();
    // If the placeholder picture is missing too, the frame is null and the size zero, but the
    // label is still added.
    placeholder->setSpriteFrame(frames().findOrLoad(kPlaceholderPicture));
    placeholder->addChild(Label::create(complaint));
    return placeholder;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    setContentSize(frame ? frame->size : Size{});
}

bool Sprite::setPicture(std::string_view picture) {
    setSpriteFrame(frames().findOrLoad(picture));
    if (!m_frame && !picture.empty()) reportProblem("missing picture " + std::string(picture));
    return m_frame != nullptr;
}

void Sprite::draw(Renderer& renderer, const Transform& toWorld) {
    if (m_frame) drawPiece(renderer, toWorld, {{}, m_frame->size}, getLocalBox());
}

void Sprite::drawPiece(Renderer& renderer, const Transform& toWorld, const Rect& source, const Rect& target) const {
    const SpriteFrame& frame = *m_frame;
    // The part of the untrimmed frame that has pixels, with y turned upwards: in a frame 100 high,
    // an offset of 10 from the top and a height of 60 put its bottom at 30.
    const Rect kept{{frame.offset.x, frame.size.height - frame.offset.y - frame.rect.size.height}, frame.rect.size};
    const Rect piece = source.intersected(kept);
    if (piece.size.isEmpty()) return;

    // Scale comes from the whole source, not the trimmed piece, so margins stretch too: 50 points
    // over 100 give 2, and a piece starting 5 into the source lands 10 into the target.
    const Vec2 stretch{target.size.width / source.size.width, target.size.height / source.size.height};
    Rect place = Transform::compose(target.origin, 0, stretch).apply(Rect{piece.origin - source.origin, piece.size});
    // Texture rows count downwards, hence the distance from the top edges.
    Rect pixels{frame.rect.origin + Vec2{piece.minX() - kept.minX(), kept.maxY() - piece.maxY()}, piece.size};
    if (m_flippedX) {
        // Mirrors about the whole node, not the piece, so slices also change sides: in a width of
        // 100, a piece from 10 to 30 moves to 70 to 90. The negative width then reads its pixels
        // from right to left.
        place.origin.x = getContentSize().width - place.maxX();
        pixels = {pixels.maxX(), pixels.minY(), -pixels.size.width, pixels.size.height};
    }
    renderer.drawQuad({frame.texture, m_programState, m_blend}, toWorld, place, pixels, getDisplayedColor());
}

NineSlice* NineSlice::create(std::string_view picture) {
    return createShowing<NineSlice>(picture);
}

NineSlice* NineSlice::create(std::string_view picture, Size size) {
    NineSlice* sprite = create(picture);
    // Must follow the picture, which sets the size to its own.
    sprite->setContentSize(size);
    return sprite;
}

void NineSlice::setSpriteFrame(SpriteFrame* frame) {
    Sprite::setSpriteFrame(frame);
    const Size third = getOriginalSize() * (1.0f / 3);
    // Without borders of its own a frame is cut into thirds: 90 by 60 gives 30 at the sides and 20
    // at top and bottom. This also replaces what setCenterRect() set for an earlier frame.
    m_insets = frame && frame->insets ? *frame->insets : Insets{third.width, third.height, third.width, third.height};
}

Size NineSlice::getOriginalSize() const {
    return getSpriteFrame() ? getSpriteFrame()->size : Size{};
}

void NineSlice::setCenterRect(const Rect& center) {
    const Size size = getOriginalSize();
    // For a 40 by 50 picture, a centre at 10, 10 sized 20 by 20 leaves 10 at the left, top and
    // right, and 20 at the bottom.
    m_insets = {center.minX(), center.minY(), size.width - center.maxX(), size.height - center.maxY()};
}

void NineSlice::draw(Renderer& renderer, const Transform& toWorld) {
    const Size from = getOriginalSize();
    const Size to = getContentSize();
    if (!m_sliced || from == to || !getSpriteFrame()) return Sprite::draw(renderer, toWorld);

    const auto sourceX = sliceEdges(from.width, m_insets.left, m_insets.right);
    // Bottom comes first because y points up here.
    const auto sourceY = sliceEdges(from.height, m_insets.bottom, m_insets.top);
    const auto targetX = sliceEdges(to.width, m_insets.left, m_insets.right);
    const auto targetY = sliceEdges(to.height, m_insets.bottom, m_insets.top);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const auto cell = [&](const auto& xs, const auto& ys) {
                return Rect{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            };
            drawPiece(renderer, toWorld, cell(sourceX, sourceY), cell(targetX, targetY));
        }
    }
}

ProgressBar* ProgressBar::create(std::string_view picture) {
    return createShowing<ProgressBar>(picture);
}

void ProgressBar::setPercentage(float percentage) {
    // A NaN fails the comparison and becomes 0 as well.
    m_percentage = percentage > 0 ? std::min(percentage, 100.0f) : 0;
}

void ProgressBar::draw(Renderer& renderer, const Transform& toWorld) {
    if (!getSpriteFrame()) return;
    // At 25 percent a rate of {1, 0} gives a share of {0.25, 1}: an axis with rate 0 is shown
    // whole.
    const Vec2 share = Vec2{1, 1} - m_changeRate * (1 - m_percentage / 100);
    const auto shown = [&](Size whole) {
        return Rect{whole.at({m_midpoint.x * (1 - share.x), m_midpoint.y * (1 - share.y)}),
                    {whole.width * share.x, whole.height * share.y}};
    };
    // The same fractions cut source and target, so the picture is uncovered, not squeezed. With a
    // midpoint x of 0.5 at 25 percent, both begin at 0.375 of their width.
    drawPiece(renderer, toWorld, shown(getSpriteFrame()->size), shown(getContentSize()));
}

}  // namespace engine
