#include "app/about_box.h"

#include <QIcon>
#include <QMessageBox>

void ShowAboutBox(QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8("PelMor のﾊﾞｰｼﾞｮﾝ情報"));
    box.setIconPixmap(QIcon(QStringLiteral(":/images/pelmor.svg")).pixmap(48, 48));
    box.setText(QStringLiteral("PelMor Version %1").arg(QLatin1String(PELMOR_VERSION)));
    box.setInformativeText(QString::fromUtf8("Shift-JIS 文書の全文検索ﾂｰﾙ\nCopyright (C) PelMor developers"));
    box.addButton(QMessageBox::Ok);
    box.exec();
}
