#include "host/MainLoop.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <typeinfo>

#include <SDL.h>
#include <cxxabi.h>

#include "engine/base/Log.h"
#include "engine/http/Http.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "host/Ending.h"
#include "host/Game.h"
#include "host/Window.h"

using namespace engine;

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStep = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
// A slow machine skips pictures to keep time; after a real stall the game just carries on.
constexpr int kMostStepsAFrame = 4;
// How often a game in the background looks whether it is asked to end.
constexpr int kSignalCheckMillis = 100;

void pasteClipboard() {
    char* text = SDL_GetClipboardText();
    input().typeText(text);
    SDL_free(text);
}

void handleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if (key.type == SDL_KEYUP) {
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) input().releaseKey(Key::Back);
        return;
    }
    // Editing keys act on the press, so that they repeat. Outside a text they would count as the back key.
    if (!SDL_IsTextInputActive()) return;
    if (code == SDLK_BACKSPACE) input().releaseKey(Key::Backspace);
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER) input().releaseKey(Key::Enter);
    if (code == SDLK_v && (key.keysym.mod & KMOD_CTRL)) pasteClipboard();
}

void handleWindow(const SDL_WindowEvent& event, Game& game) {
    if (event.event == SDL_WINDOWEVENT_MINIMIZED) {
        input().cancelTouch();
        game.enterBackground();
    }
    if (event.event == SDL_WINDOWEVENT_RESTORED || event.event == SDL_WINDOWEVENT_MAXIMIZED) game.enterForeground();
}

void handle(const SDL_Event& event, Game& game, const Window& window) {
    switch (event.type) {
        case SDL_QUIT: game.close(); break;
        case SDL_WINDOWEVENT: handleWindow(event.window, game); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key); break;
        case SDL_TEXTINPUT: input().typeText(event.text.text); break;
        case SDL_MOUSEMOTION: input().moveTouch(window.toWorld(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input().beginTouch(window.toWorld(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input().endTouch(window.toWorld(event.button.x, event.button.y));
            break;
        case SDL_MOUSEWHEEL:
            input().turnWheel(window.toWorld(event.wheel.mouseX, event.wheel.mouseY),
                              event.wheel.preciseY - event.wheel.preciseX);
            break;
        default: break;
    }
}

std::string classOf(const Node& node) {
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr);
    std::string named = name ? name : typeid(node).name();
    std::free(name);
    return named;
}

// The log names each screen as it comes up, by the class of the scene or, for a plain one, of what it holds first:
// that tells a test of the real program where the game is.
void noteScreen(const Scene*& noted) {
    const Scene* scene = director().getRunningScene();
    if (!scene || scene == noted) return;
    noted = scene;
    std::string name = classOf(*scene);
    if (name == "engine::Scene" && scene->getChildrenCount() > 0) name = classOf(*scene->getChildren().front());
    logLine("the screen is " + name);
}

}  // namespace

void runMainLoop(Game& game, Window& window, const std::function<void()>& afterFirstPicture) {
    hostServices().setTextInput = [](bool active) { active ? SDL_StartTextInput() : SDL_StopTextInput(); };

    auto due = Clock::now();
    bool firstFrame = true;
    const Scene* shownFirst = nullptr;
    const Scene* noted = nullptr;
    while (!director().hasEnded()) {
        // Asked by a signal, the game ends with no question: no one may be there to answer it. What waits is stored
        // on the way out.
        if (isEndAsked()) {
            director().end();
            return;
        }
        SDL_Event event;
        if (game.isInBackground() && SDL_WaitEventTimeout(&event, kSignalCheckMillis)) handle(event, game, window);
        while (SDL_PollEvent(&event)) handle(event, game, window);
        if (game.isInBackground()) continue;

        // Half a step of slack lets a 60 Hz display, whose swap does the waiting, get exactly one step a picture.
        int steps = 0;
        for (; steps < kMostStepsAFrame && (steps == 0 || due + kStep / 2 <= Clock::now()); ++steps, due += kStep) {
            // The game may have let go of its services on the way out.
            if (director().hasEnded()) return;
            director().step();
        }
        if (steps == kMostStepsAFrame) due = Clock::now();

        noteScreen(noted);
        if (director().isDrawing()) window.present();
        // The title is up, and what it asked of the server meanwhile can go. Its pictures are all on the card, so the
        // loader's context is let go until the player leaves it.
        if (std::exchange(firstFrame, false)) {
            if (afterFirstPicture) afterFirstPicture();
            http().releaseRequests();
            window.closeLoaderContext();
            shownFirst = director().getRunningScene();
        } else if (shownFirst && director().getRunningScene() != shownFirst) {
            window.openLoaderContext();
            shownFirst = nullptr;
        }
        std::this_thread::sleep_until(due - kStep / 2);
    }
}

}  // namespace host
