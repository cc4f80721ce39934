#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelko {

// How the core's messages name files, so that every text names them alike:
// - a path stands in the sentence as it is, bare ("El fichero /tmp/a.bin ya
//   existe"), and a folder as Folder::shown() gives it ("./" for the
//   working folder);
// - a message about a piece, or about a file named like one, names the file
//   in parentheses after what it says of it, "(fichero: PATH)", written in
//   the sentence's own text;
// - a text the reader could not tell from the sentence's own words (a name
//   shown with its misleading characters written out, a line of a checksum
//   file) goes between angle quotes (quoted);
// - a name that would not show as itself (a control character, an escape
//   sequence, bytes that are no UTF-8) is written out by shownName where
//   the terminal or the window puts it in a sentence, and visibleText
//   writes out whatever such bytes a sentence still holds as it is shown.

// «TEXT»
inline std::string quoted(std::string_view text) {
    std::string shown = "«";
    shown += text;
    shown += "»";
    return shown;
}

namespace shown_detail {

// A character of a text: its length in bytes (1 for a byte that starts no
// UTF-8 character), whether it is UTF-8 at all and whether a terminal
// shows it as itself. Not shown as itself: a byte that is no UTF-8 (or an
// overlong, surrogate or cut character), a C0 control (among them ESC,
// which starts the terminal's escape sequences), DEL, a C1 control
// (U+0080-U+009F, which some terminals take as escapes too) and a mark
// that turns the text's direction (U+202A-U+202E, U+2066-U+2069), which
// would show the name's characters in another order.
struct Character {
    std::size_t length = 1;
    bool utf8 = false;
    bool shows = false;
};

inline Character characterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {1, true, lead >= 0x20 && lead != 0x7F};
    }
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0U) != 0x80U) {
            return {};
        }
        code = (code << 6U) | (byte(at + i) & 0x3FU);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    const bool control = code <= 0x9F;
    const bool direction = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return {length, true, !control && !direction};
}

// The length of the character at `at` when a terminal shows it as itself,
// else 0.
inline std::size_t plainLength(std::string_view text, std::size_t at) {
    const Character c = characterAt(text, at);
    return c.shows ? c.length : 0;
}

// The bytes from `at` that must be written out, up to the next character
// shown as itself.
inline std::size_t unshownLength(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && plainLength(text, end) == 0) {
        ++end;
    }
    return end - at;
}

// Bytes as bash's $'...' writes them: \n, \t, \r and \e's \033 by name
// (the forms ls --quoting-style=shell-escape uses), any other as three
// octal digits.
inline std::string dollarQuoted(std::string_view bytes) {
    std::string out = "$'";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\r') {
            out += "\\r";
        } else {
            out += '\\';
            out += static_cast<char>('0' + ((b >> 6U) & 7U));
            out += static_cast<char>('0' + ((b >> 3U) & 7U));
            out += static_cast<char>('0' + (b & 7U));
        }
    }
    out += '\'';
    return out;
}

}  // namespace shown_detail

// Whether every character of `text` shows as itself on a terminal.
inline bool showsAsItself(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = shown_detail::plainLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// A name (a file's, a folder's, a path) as a message shows it. A name
// that shows as itself is left as it is, spaces, accents and ñ included.
// Any other is written as ls --quoting-style=shell-escape writes it: one
// shell word, its plain runs between single quotes and the bytes that
// would not show (controls, escape sequences' ESC, bytes that are no
// UTF-8) in $'...' ("x\n\033[2J.bin" is 'x'$'\n\033''[2J.bin'). That form
// is unambiguous (nothing in it is a character of the name shown raw, so
// no name can look like another) and a shell takes it back as the very
// name, so the user can copy it into a command.
inline std::string shownName(std::string_view name) {
    if (showsAsItself(name)) {
        return std::string(name);
    }
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        if (const std::size_t bad = shown_detail::unshownLength(name, at); bad > 0) {
            out += shown_detail::dollarQuoted(name.substr(at, bad));
            at += bad;
            continue;
        }
        std::size_t end = at;
        while (end < name.size() && shown_detail::plainLength(name, end) > 0) {
            end += shown_detail::plainLength(name, end);
        }
        out += '\'';
        for (const char c : name.substr(at, end - at)) {
            // A quote closes the quoted run, is given escaped, and opens it again.
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        out += '\'';
        at = end;
    }
    return out;
}

// What visibleText leaves as it is besides the characters that show as
// themselves: nothing (the terminal), or a window's line breaks and the
// bytes that are no UTF-8, which the toolkit shows as U+FFFD.
enum class Kept { Nothing, LineBreaksAndBytes };

// A whole text (a sentence that names files) as it may reach a terminal or
// a window: the last guard for a name a message put in it bare. Characters
// that show as themselves stay; each run of bytes that would not show is
// written as shownName writes it ($'...'), so that no control character,
// escape sequence or invalid byte is ever given to the terminal raw. The
// sentence's own words are not quoted: a name meant to be read exactly is
// put in the sentence through shownName.
inline std::string visibleText(std::string_view text, Kept kept = Kept::Nothing) {
    if (showsAsItself(text)) {
        return std::string(text);
    }
    const auto stays = [&](std::size_t at) {
        const shown_detail::Character c = shown_detail::characterAt(text, at);
        return c.shows || (kept == Kept::LineBreaksAndBytes && (!c.utf8 || text[at] == '\n'));
    };
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (stays(at)) {
            const std::size_t length = shown_detail::characterAt(text, at).length;
            out += text.substr(at, length);
            at += length;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !stays(end)) {
            end += shown_detail::characterAt(text, end).length;
        }
        out += shown_detail::dollarQuoted(text.substr(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace zelko
