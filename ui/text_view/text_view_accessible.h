#pragma once
// The text view as screen readers see it: an editable-text object (read-only once lines arrive)
// with the text interface, so that a screen reader reads the lines, follows the caret and the
// selection, and can read the whole text, control characters such as NUL included. Positions are
// UTF-16 offsets into the lines joined by line feeds. GUI thread only.

namespace brenvix {

// Registers the accessible interface of TextView with Qt; once per process, further calls do
// nothing. The view's constructor calls it.
void install_text_view_accessibility();

}  // namespace brenvix
