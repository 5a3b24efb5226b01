// The main view's list font: the stored face falls back to a Japanese
// sans-serif family when it is not installed; a font chosen in the font
// dialog is stored in the settings and used again at the next start.
#include <QFontDatabase>
#include <QFontDialog>
#include <QTest>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "support/gui_support.h"

class ViewTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path m_profile;

private slots:
    void init() { m_profile = ResetProfileFolder(); }

    // "ＭＳ Ｐゴシック" (in Shift-JIS), a face no Linux system has.
    void missingFaceFallsBackToJapanese() {
        WriteBytes(m_profile / "PELMOR.INI",
                   "[DispOption]\nlfFaceName=\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e\n");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        const QString family = app.View().ListFont().family();
        QVERIFY(family != QString::fromUtf8("ＭＳ Ｐゴシック"));
        QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).contains(family), qPrintable(family));
        QCOMPARE(app.View().ListFont().pixelSize(), 13);
    }

    void chosenFontIsKept() {
        const QString family = QFontDatabase::families(QFontDatabase::Japanese).value(0);
        QVERIFY(!family.isEmpty());
        {
            CPelMorApp app;
            QVERIFY(app.Start({}));
            CDialogDriver<QFontDialog> user([&family](QFontDialog& dialog) {
                QFont font(family);
                font.setPixelSize(17);
                dialog.setCurrentFont(font);
            });
            app.Frame().Action(kCmdListFont)->trigger();
            QVERIFY(user.Done());
            QCOMPARE(app.Settings().m_options.lfHeight, -17);
            QCOMPARE(app.View().ListFont().family(), family);
            QVERIFY(app.Frame().close());
        }
        CPelMorApp next;
        QVERIFY(next.Start({}));
        QCOMPARE(next.View().ListFont().family(), family);
        QCOMPARE(next.View().ListFont().pixelSize(), 17);
    }
};

QTEST_MAIN(ViewTest)
#include "view_test.moc"
