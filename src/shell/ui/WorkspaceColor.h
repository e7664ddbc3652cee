#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

#include "shell/WorkspaceColors.h"

namespace klonar::shell::ui {

// A colour of the platform's encoding (0x00BBGGRR; 0xFF0000nn a system colour) as Qt
// paints it: the system colours come from the palette.
QColor toQColor(std::uint32_t color, const QPalette& palette);
// The platform's encoding of a Qt colour.
std::uint32_t fromQColor(const QColor& color);

}  // namespace klonar::shell::ui
