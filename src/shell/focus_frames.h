#pragma once

// The frame that shows which control has the keyboard's focus, drawn so that it stands out on the
// designs' light grey. The toolkit's own frame for edit boxes and lists is a change of its border
// from grey to blue, which the eye hardly tells apart there; the frame round buttons and items is
// a faint tint. Here the focused edit box or list takes a border in the colour of its text with a
// line of the focus colour inside it, and every other focus frame is a dotted line in the colour
// of the text.
namespace shell {

// Puts the focus frames into the style the whole program draws with. Called once when the program
// starts, before its first window; a second call changes nothing.
void installFocusFrames();

} // namespace shell
