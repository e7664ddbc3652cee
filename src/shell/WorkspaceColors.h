#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace klonar::shell {

// Colours in the platform's encoding: 0x00BBGGRR (blue in the high byte); system colours
// are 0xFF0000nn, nn the system colour's index (the Qt side resolves them).
namespace colors {
inline constexpr std::uint32_t kActiveBorder = 0xFF00000A;
inline constexpr std::uint32_t kActiveCaption = 0xFF000002;
inline constexpr std::uint32_t kAppWorkSpace = 0xFF00000C;
inline constexpr std::uint32_t kBackground = 0xFF000001;
inline constexpr std::uint32_t kBtnFace = 0xFF00000F;
inline constexpr std::uint32_t kBtnHighlight = 0xFF000014;
}  // namespace colors

// The workspace colour after a Ctrl+click on the empty workspace: the next entry of the
// fixed cycle of 27 colours (16 basic ones, money green, sky blue, cream, medium gray, six
// system colours, $363636). A colour not in the cycle, and the last entry, lead to the
// first entry, black.
std::uint32_t nextWorkspaceColor(std::uint32_t color);

// The platform's colour text form: the name of a named colour ("clBlue", "clBtnFace"),
// else "$" and eight upper-case hex digits ("$00313131").
std::string colorToText(std::uint32_t color);
// The colour as a person names it in Russian: the named colours by their names ("Синий"
// for clBlue, "Цвет кнопок" for clBtnFace), any other by its hue and lightness
// ("Тёмно-серый" for $00313131). For showing only; the stored form stays colorToText's.
std::string colorDisplayName(std::uint32_t color);
// Reads either form (names ignoring case, "$" hex, or a decimal number); nothing when the
// text is neither.
std::optional<std::uint32_t> colorFromText(std::string_view text);

}  // namespace klonar::shell
