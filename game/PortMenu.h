#pragma once
// The PC options menu the desktop edition adds to the game: a full-screen screen state of its
// own, drawn with the game's bitmap fonts, over the host's options services (PortOptions).

#include "game/Fields.h"
#include "game/format/Screens.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"

#include <cstdint>

namespace j2me {

class n;

class PortMenu {
public:
    // The game's menu-table entry for the replaced item, turned into an action (or skipped).
    static int32_t item(int32_t entry);
    // "PC options" for the replaced item while the menu is enabled, else the game's own text.
    static Ref<String> label(int32_t index, Ref<String> text);
    static void open();
    static void close();
    // Rows of the current view: pages on the page list, else the open page's items.
    static int32_t count();
    static void update();
    static void paint(Ref<n> canvas, Ref<Graphics> g);

    // Keeps the cursor inside 0..rows-1 and within the visible window of rows (untraced).
    static void keepCursorVisible(int32_t rows);
    // The option pages' names, the initial value of pageNames.
    static Arr<Ref<String>> initialPageNames();

#define VP_PORTMENU_STATICS(X)                                                                               \
    /* Constants, set by the class initialiser. */                                                           \
    X(int32_t, menuState, 60, fieldKept)                                                                     \
    X(int32_t, replacedItem, format::menu::portOptionsItem, fieldKept)                                       \
    X(Ref<String>, title, literal(u"PC options"), fieldKept)                                                 \
    X(Arr<Ref<String>>, pageNames, initialPageNames(), fieldKept)                                            \
    X(int32_t, visibleRows, 12, fieldKept)                                                                   \
    X(int32_t, savedState, 0, fieldKept)                                                                     \
    X(int32_t, page, 0, fieldKept)                                                                           \
    X(int32_t, cursor, 0, fieldKept)                                                                         \
    X(int32_t, pageCursor, 0, fieldKept)                                                                     \
    X(int32_t, firstRow, 0, fieldKept)                                                                       \
    X(Ref<n>, canvas, nullptr, fieldKept)                                                                    \
    X(bool, enabled, false, fieldKept)
    VP_DECLARE_STATICS(PortMenu, VP_PORTMENU_STATICS)
};

} // namespace j2me
