#pragma once

#include <string>

#include "platform/ProductConfig.h"

class ItemObject;
struct productInfo;

// What a row of the product table means to this player today: whether it is on sale, at what price and in what words.
namespace store_offer {

struct Banner {
    std::string text;  // empty for none
    bool isGreen = false;
};

bool isListed(const productInfo& product);
bool costsMoney(const productInfo& product);
bool costsGems(const productInfo& product);
int gemPrice(const productInfo& product);        // 0 when the row has no sound price
int resourceAmount(const productInfo& product);  // the gold or water that it gives; 0 for other kinds
bool bringsHero(const productInfo& product);     // the first purchase of one gem pack does
ItemObject* treasureOnOffer();                   // null when the store has no equipment

std::string title(const productInfo& product);
std::string subtitle(const productInfo& product);
Banner banner(const productInfo& product);
std::string help(const productInfo& product);  // paragraphs separated by ":"; empty for none
std::string question(const productInfo& product);
ProductConfig configOf(const productInfo& product);

// Hands over the goods and takes the gems. False, and nothing changes, when there is nothing to hand over or too
// little to pay with.
bool buyWithGems(const productInfo& product);

}  // namespace store_offer
