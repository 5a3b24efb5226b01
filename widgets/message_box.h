// Message boxes in the styles the program's messages name: the button set
// in the low four bits, the icon in the next four, as the core's message
// routines pass them (results/find_log_report.h). The answer is the id of
// the button pressed (kIdOk, kIdAbort, ...).
#pragma once

#include <QString>

#include "results/find_log_report.h"

class QWidget;

// Styles and answers beyond those the core uses.
inline constexpr unsigned kMbYesNoCancel = 0x03;
inline constexpr unsigned kMbIconStop = 0x10;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The box's title is "PelMor". Closing the box with Esc or its close
// button answers as the Cancel or Ignore button would.
int ShowStyledMessage(QWidget* parent, const QString& text, unsigned style);

// The plain box of a command whose dialog is not part of the program yet.
void ShowNotAvailable(QWidget* parent);
