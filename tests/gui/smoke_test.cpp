// The desktop library links and a window can be created offscreen.
#include <QMainWindow>
#include <QTest>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsItsTitle() {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("PelMor"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("PelMor"));
    }
};

QTEST_MAIN(SmokeTest)
#include "smoke_test.moc"
