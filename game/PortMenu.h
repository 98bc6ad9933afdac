#pragma once
// The PC options menu the desktop edition adds to the game: a full-screen screen state of its
// own, drawn with the game's bitmap fonts, over the host's options services (PortOptions).

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"

#include <cstdint>

namespace j2me {

class n;

class PortMenu {
public:
    static void clinit();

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

    // Constants, set by the class initialiser.
    static inline int32_t menuState;
    static inline int32_t replacedItem;
    static inline Static<Ref<String>> title;
    static inline Static<Arr<Ref<String>>> pageNames;
    static inline int32_t visibleRows;

    static inline int32_t savedState;
    static inline int32_t page;
    static inline int32_t cursor;
    static inline int32_t pageCursor;
    static inline int32_t firstRow;
    // Defined in PortMenu.cpp, where the canvas class is complete.
    static Static<Ref<n>> canvas;
    static inline bool enabled;
};

} // namespace j2me
