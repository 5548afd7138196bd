#pragma once

// Registers the three import windows under their names (Form4, Form4w, Form4zr).
namespace imports {
void registerImportWindows();
} // namespace imports
