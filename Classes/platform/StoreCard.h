#pragma once

namespace engine {
class Button;
}

struct productInfo;

// Dresses a copy of the store layout's "item_model" as the product's card.
void fillStoreCard(engine::Button* card, const productInfo& product);
