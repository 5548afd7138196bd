#pragma once

// The names by which the program's windows are opened and found, each window's one source.
namespace shell::WindowName {
inline constexpr auto Main = "Form1";
inline constexpr auto Editor = "Form2";
inline constexpr auto DeleteConfirmation = "Form3";
inline constexpr auto Import = "Form4";
inline constexpr auto ImportVennel = "Form4w";
inline constexpr auto ImportZr = "Form4zr";
inline constexpr auto Help = "Help1";
inline constexpr auto About = "frmAbout";
inline constexpr auto QuickStart = "Start";
inline constexpr auto Solve = "Solve";
inline constexpr auto Library = "Library";
inline constexpr auto SolveSet = "SolveSet";
} // namespace shell::WindowName
