/*
 * Turns HostSettings into the text of an ini file and back, and finds which action a keyboard key
 * serves. Saving builds the whole text section by section and hands it to an atomic write. Loading
 * reads the file, cuts it into lines and passes each to the reader for its section, which changes
 * one field. Reading only overlays what the text mentions, so the caller's settings must already
 * hold sensible values, and a fresh HostSettings has no bindings until applyDefaultBindings fills
 * them. Writers and readers must agree on key names and special words.
 */
#include "host/Settings.h"

#include "host/Text.h"
#include "runtime/lang/Log.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/Files.h"

#include <algorithm>

namespace j2mehost {

namespace {

using namespace std::string_view_literals;

// Goes only into the opening line of the file, which starts with a semicolon and is skipped on
// reading, so changing it does not affect files already saved.
constexpr std::string_view appTitle = "Veyra+";

// The keyboard lists are positional: entry n belongs to action n, so inserting or removing one
// shifts every binding after it. The empty entries keep the places of actions 6 and 7, which have
// no keyboard key by default. Function keys count up from F1, so f1 + 1 is F2, f1 + 3 is F4 and f1
// + 6 is F7.
Bindings makeDefaultBindings() {
    Bindings bindings;
    bindings.keyboard = {{{vk::up, 'W'},
                          {vk::down, 'S'},
                          {vk::left, 'A'},
                          {vk::right, 'D'},
                          {vk::space, 'J', vk::control},
                          {'Q', 'K'},
                          {},
                          {},
                          {vk::enter},
                          {vk::escape, 'P'},
                          {vk::backspace},
                          {vk::tab},
                          {vk::f1 + 1},
                          {vk::f1 + 3},
                          {vk::f1 + 6},
                          {vk::letterR}}};
    // Joining two names with a bitwise or puts both buttons in the action's mask. Actions 0 to 3
    // keep a zero mask, because the d-pad and left stick steer without a binding.
    bindings.gamepad[4] = buttonFromName("X") | buttonFromName("RT");
    bindings.gamepad[5] = buttonFromName("Y") | buttonFromName("LT");
    bindings.gamepad[8] = buttonFromName("A");
    bindings.gamepad[9] = buttonFromName("START");
    bindings.gamepad[10] = buttonFromName("B");
    bindings.gamepad[11] = buttonFromName("BACK");
    bindings.gamepad[rewindAction] = buttonFromName("LS");
    return bindings;
}

// ---- writing ----

const char* flag(bool value) {
    return value ? "1" : "0";
}

// Zero stands for following the window and is written as a word. The number 0 would not survive
// reading, where numbers are held to 800..3200.
std::string widthText(int32_t width) {
    return width == 0 ? "auto" : std::to_string(width);
}

// Mirrors the fps branch of readGeneralEntry: -1, 0 and 50 become words there and back, while 60
// is written as "60". A new special value needs a case in both places.
std::string fpsText(int32_t fps) {
    switch (fps) {
    case -1:
        return "display";
    case 0:
        return "unlimited";
    case 50:
        return "native";
    default:
        return std::to_string(fps);
    }
}

// Builds the comma-separated form that forEachListItem takes apart again. An action without keys
// gives an empty string.
std::string keyList(const std::vector<int32_t>& keys) {
    std::string list;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            list += ',';
        }
        list += keyName(keys[i]);
    }
    return list;
}

// A line feed or carriage return in the path would end its entry early and let the rest of the
// path be read as further entries, so such a path is not remembered.
bool fitsOnOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// Must come first in the file, since its opening text has no blank line before it. The section
// headings here and in the next method serve the player: on reading, entries outside the keyboard
// and gamepad sections all go to the same reader.
void appendDisplaySection(std::string& out, const HostSettings& s) {
    out += "; "sv;
    out += appTitle;
    out += " desktop settings. Delete this file to restore defaults.\n[display]\n"sv;
    out +=
        "; width: logical width in original pixels (height is always 480). auto follows the window shape;\n"sv;
    out += ";        800 = original, 854 = 16:9, 1120 = 21:9.\n"sv;
    out += "width=" + widthText(s.width) + "\n";
    out +=
        "; fps: display (monitor refresh rate), unlimited, native (one frame per original tick) or a number.\n"sv;
    out += "fps=" + fpsText(s.fps) + "\n";
    out += "; interpolation: draw in-between frames; the simulation always runs at the original rate.\n"sv;
    // The first piece is made a std::string because two plain character pointers cannot be added;
    // the rest then joins on to it.
    out += std::string("interpolation=") + flag(s.interpolation) + "\nfullscreen=" + flag(s.fullscreen) +
           "\ninteger_scale=" + flag(s.integerScale) + "\nsmooth=" + flag(s.smooth) +
           "\nwindow_scale=" + std::to_string(s.windowScale) + "\nshow_fps=" + flag(s.showFps) + "\n";
}

void appendAudioAndGameSections(std::string& out, const HostSettings& s) {
    out += "\n[audio]\nvolume=" + std::to_string(s.volume) + "\nmute=" + flag(s.mute) + "\n";
    out += std::string("\n[game]\npause_on_focus_loss=") + flag(s.pauseOnFocusLoss) + "\n";
    out += std::string("resume_on_start=") + flag(s.resumeOnStart) + "\n";
    // With no usable path the entry is left out altogether, so reading the file back keeps
    // whatever jar the settings already hold.
    if (!s.jar.empty() && fitsOnOneLine(s.jar)) {
        out += "jar=" + s.jar + "\n";
    }
}

void appendBindingSections(std::string& out, const HostSettings& s) {
    out += "\n[keyboard]\n; Comma separated keys: letters, digits, LEFT RIGHT UP DOWN SPACE ENTER ESC TAB "
           "BACKSPACE SHIFT CTRL ALT F1..F12 NUMPAD0..9\n"sv;
    out +=
        "; Digits 0-9 and numpad always act as the phone keypad too (numpad * and / are the * and # keys).\n"sv;
    out +=
        "; quick_save, quick_load and next_slot use the four state slots; rewind goes back while held.\n"sv;
    // Actions without keys are written too, as a name and a bare equals sign. Reading that line
    // clears the list, so an action the player unbound stays unbound; leaving the line out would
    // let the earlier binding stand.
    for (int action = 0; action < actionCount; ++action) {
        out += actionNames[action];
        out += '=';
        out += keyList(s.keyboard[action]);
        out += '\n';
    }
    out += "\n[gamepad]\n; XInput buttons: A B X Y LB RB LT RT START BACK LS RS. The d-pad and left stick "
           "always "
           "steer.\n"sv;
    out += "; rewind: held, goes back through the last minute of play.\n"sv;
    // Starts after the directions, which have no button masks to write.
    for (int action = firstButtonAction; action < actionCount; ++action) {
        out += actionNames[action];
        out += '=';
        out += buttonNames(s.gamepad[action], ",");
        out += '\n';
    }
    out += "deadzone=" + std::to_string(s.deadzone) + "\n";
}

// ---- reading ----

int actionIndex(std::string_view key) {
    // The comparison is exact, so an action name in the file must match the case used in
    // actionNames.
    for (int action = 0; action < actionCount; ++action) {
        if (actionNames[action] == key) {
            return action;
        }
    }
    return -1;
}

// Calls `use` with every trimmed, non-empty piece of a comma-separated value.
template <class Use> void forEachListItem(std::string_view value, Use use) {
    while (true) {
        // For "UP, ,W" the pieces are "UP", a blank that is dropped, and "W". Without a comma,
        // substr takes all that is left, which makes the last piece.
        std::size_t comma = value.find(',');
        std::string_view piece = trimBlanks(value.substr(0, comma));
        if (!piece.empty()) {
            use(piece);
        }
        // Has to return before the prefix is removed: npos + 1 wraps round to 0, so nothing would
        // be cut off and the loop would never end.
        if (comma == std::string_view::npos) {
            return;
        }
        value.remove_prefix(comma + 1);
    }
}

void readKeyboardEntry(std::string_view key, std::string_view value, HostSettings& s) {
    int action = actionIndex(key);
    if (action < 0) {
        return;
    }
    std::vector<int32_t>& keys = s.keyboard[action];
    // An entry replaces the earlier keys instead of adding to them. It is cleared before the names
    // are read, so a line holding only unknown names leaves the action unbound.
    keys.clear();
    forEachListItem(value, [&](std::string_view piece) {
        // Zero means the name is no known key; that piece is skipped and the others still count.
        if (int32_t virtualKey = keyFromName(piece)) {
            keys.push_back(virtualKey);
        }
    });
}

void readGamepadEntry(std::string_view key, std::string_view value, HostSettings& s) {
    // The deadzone shares this section with the actions, so it is picked out before the name is
    // looked up among them. It is held to 5..95 percent: 100 becomes 95.
    if (key == "deadzone") {
        s.deadzone = clampInt(readLeadingInt(value), 5, 95);
        return;
    }
    int action = actionIndex(key);
    if (action < 0) {
        return;
    }
    // Lets button names be written in either case, so "x,rt" gives the same mask as "X,RT".
    const std::string upper = upperCase(value);
    uint32_t mask = 0;
    forEachListItem(upper, [&](std::string_view piece) { mask |= buttonFromName(piece); });
    s.gamepad[action] = mask;
}

// Handles the entries of every section but the two for bindings. Key names must match exactly, the
// special words may be in either case, and an unknown key changes nothing.
void readGeneralEntry(std::string_view key, std::string_view value, HostSettings& s) {
    auto number = [&] {
        return readLeadingInt(value);
    };
    if (key == "width") {
        // Only the word gives 0. A number is brought into range, so 0 or 640 becomes 800 and 5000
        // becomes 3200.
        s.width = equalsIgnoringCase(value, "auto") ? 0 : clampInt(number(), 800, 3200);
    } else if (key == "fps") {
        if (equalsIgnoringCase(value, "display")) {
            s.fps = -1;
        } else if (equalsIgnoringCase(value, "unlimited")) {
            s.fps = 0;
        } else if (equalsIgnoringCase(value, "native")) {
            s.fps = 50;
        } else {
            // The number 0 becomes 1 here, not unlimited, which needs its word. The number 50
            // means the same as "native".
            s.fps = clampInt(number(), 1, 1000);
        }
    } else if (key == "fullscreen") {
        s.fullscreen = number() != 0;
    } else if (key == "interpolation") {
        s.interpolation = number() != 0;
    } else if (key == "integer_scale") {
        s.integerScale = number() != 0;
    } else if (key == "smooth") {
        s.smooth = number() != 0;
    } else if (key == "mute") {
        s.mute = number() != 0;
    } else if (key == "show_fps") {
        s.showFps = number() != 0;
    } else if (key == "pause_on_focus_loss") {
        s.pauseOnFocusLoss = number() != 0;
    } else if (key == "resume_on_start") {
        s.resumeOnStart = number() != 0;
    } else if (key == "volume") {
        s.volume = clampInt(number(), 0, 100);
    } else if (key == "window_scale") {
        s.windowScale = clampInt(number(), 1, 8);
    } else if (key == "jar") {
        s.jar = std::string(value);
    }
}

// Expects a line that starts with an opening bracket. If the closing one is missing, the whole
// rest of the line is the name. Upper case makes "[ Keyboard ]" match "KEYBOARD".
std::string sectionName(std::string_view line) {
    std::string_view inside = line.substr(1);
    inside = inside.substr(0, inside.find(']'));
    return upperCase(trimBlanks(inside));
}

// The section is the caller's string, changed by a heading and kept for the lines that follow.
void readLine(std::string_view line, std::string& section, HostSettings& s) {
    if (line.empty() || line.front() == ';' || line.front() == '#') {
        return;
    }
    if (line.front() == '[') {
        section = sectionName(line);
        return;
    }
    // Splits at the first equals sign only, so a jar path may contain more of them: "jar=a=b.jar"
    // gives the value "a=b.jar".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    std::string_view key = trimBlanks(line.substr(0, equals));
    std::string_view value = trimBlanks(line.substr(equals + 1));
    if (section == "KEYBOARD") {
        readKeyboardEntry(key, value, s);
    } else if (section == "GAMEPAD") {
        readGamepadEntry(key, value, s);
    } else {
        readGeneralEntry(key, value, s);
    }
}

} // namespace

const Bindings& defaultBindings() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Bindings bindings = makeDefaultBindings();
    return bindings;
}

// Searches in action order, so a key bound to two actions serves the one with the lower index.
int32_t keyboardAction(const HostSettings& settings, int32_t virtualKey) {
    for (int32_t action = 0; action < actionCount; ++action) {
        const std::vector<int32_t>& keys = settings.keyboard[static_cast<std::size_t>(action)];
        if (std::find(keys.begin(), keys.end(), virtualKey) != keys.end()) {
            return action;
        }
    }
    return -1;
}

// Replaces both binding tables and leaves everything else, the deadzone included, as it is.
void applyDefaultBindings(HostSettings& settings) {
    settings.keyboard = defaultBindings().keyboard;
    settings.gamepad = defaultBindings().gamepad;
}

std::string formatSettings(const HostSettings& settings) {
    std::string out;
    appendDisplaySection(out, settings);
    appendAudioAndGameSections(out, settings);
    appendBindingSections(out, settings);
    return out;
}

void parseSettings(std::string_view text, HostSettings& settings) {
    // Empty until the first heading, so entries above it are read as general ones.
    std::string section;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        readLine(trimBlanks(text.substr(0, end)), section, settings);
        // The last line may lack a line feed and has been read by now. Going on would remove npos
        // + 1, which is 0 characters, and read it again forever.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

j2me::sys::Result<void> loadSettings(const std::string& path, HostSettings& settings) {
    // A failed read returns from here, before parsing can touch the settings.
    TRY(const std::vector<uint8_t> bytes, j2me::sys::readWholeFile(path, maxSettingsFileSize));
    // The view points into the bytes, which live until the method returns; what the parser keeps,
    // such as the jar path, it copies.
    parseSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings);
    return {};
}

j2me::sys::Result<void> saveSettings(const std::string& path, const HostSettings& settings) {
    // This result is what the caller gets in the end. The check below runs only after a failure
    // and decides just whether a log line is added.
    j2me::sys::Result<void> written =
        j2me::sys::writeFileAtomic(path, std::string_view(formatSettings(settings)));
    if (!written) {
        // A device or a pipe in the settings file's place is left alone; the log says so.
        if (const j2me::sys::Result<void> replaceable = j2me::sys::checkReplaceable(path); !replaceable) {
            j2me::logLine("settings file " + path + " " + replaceable.errorText() + ": left alone");
        }
    }
    return written;
}

} // namespace j2mehost
