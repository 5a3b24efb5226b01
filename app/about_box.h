// The version information box: the program's name, version and copyright.
#pragma once

class QWidget;

void ShowAboutBox(QWidget* parent);
