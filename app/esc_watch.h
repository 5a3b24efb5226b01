// CEscWatch: the Esc test of a long sort on the user-interface thread.
//
// Qt has no asynchronous key state, so while a watch exists the pending
// events are taken every few milliseconds and the user's input is held
// off: an Esc press is noted, every other key, click, wheel turn, drop or
// close request is dropped, so nothing else can act while the sort runs.
// Painting and other events go on.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class CEscWatch : public QObject {
public:
    CEscWatch();
    ~CEscWatch() override;
    CEscWatch(const CEscWatch&) = delete;
    CEscWatch& operator=(const CEscWatch&) = delete;

    // True once Esc was pressed since the watch began. The first call and
    // then one call every few milliseconds take the pending events.
    bool Pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer m_sinceEvents;
    bool m_started = false;
    bool m_pressed = false;
};
