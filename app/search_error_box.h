// The message box for a search request that the session refused.
#pragma once

class QWidget;
struct CSearchError;

// A keyword too long asks for at most 255 characters; an invalid
// expression shows the compiler's message (613 syntax error, 656 entry
// that cannot be expanded) with the word or text that failed below it.
void TellSearchError(const CSearchError& error, QWidget* parent);
