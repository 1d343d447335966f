#pragma once

namespace ui {

// Horizontal placement of text, with the phone's numbering.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Where text too long for its line is cut, with the phone's numbering.
enum class LineBreakMode {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};

} // namespace ui
