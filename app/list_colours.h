// The result list's colours as the settings keep them ("red,green,blue").
#pragma once

#include <QColor>

#include "text/dstring.h"

QColor QColorFromSetting(const CDString& text);
CDString SettingFromQColor(const QColor& colour);
