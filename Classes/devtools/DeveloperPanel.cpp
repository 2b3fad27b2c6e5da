/*
 * Builds developer widgets and attaches them to the parent node the caller gives. Single buttons,
 * whole command tables and the panel toggle all pass through one function, which turns a command
 * into a placed, wired and named button.
 */
#include "devtools/DeveloperPanel.h"

#include "devtools/ButtonCustom.h"

using namespace engine;

Button* developer_panel::addButton(Node* panel, const Command& command, float scale) {
    Button* button = ButtonCustom::createWithText(command.title, 16);
    button->setScale(scale);
    button->setPosition(winSize().at(command.place));
    button->onClick(command.action);
    panel->addChild(button, command.zOrder, command.title);
    return button;
}

void developer_panel::addButtons(Node* panel, const std::vector<Command>& commands, float scale) {
    for (const Command& command : commands) addButton(panel, command, scale);
}

EditBox* developer_panel::addEditBox(Node* panel, const std::string& text, Vec2 position) {
    EditBox* box = EditBox::create({120, 30}, "xt1.png");
    box->setAnchorPoint(anchor::kBottomLeft);
    box->setPosition(position);
    box->setFontSize(20);
    box->setTextColor(colors::kWhite);
    box->setText(text);
    panel->addChild(box);
    return box;
}

void developer_panel::addToggle(Node* screen, float scale, int zOrder, std::function<void()> toggle) {
    // The button is first built at the default scale of 1.5, which this call replaces with the
    // caller's.
    addButton(screen, {"GM", {0.2, 0.95}, std::move(toggle), zOrder})->setScale(scale);
}
