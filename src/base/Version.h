#pragma once

namespace klonar {

// The toolkit's version ("1.0.0"), set once by the project's CMake version; every program's
// --version, the package and the about box show it.
const char* version();

}  // namespace klonar
