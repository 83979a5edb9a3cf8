// The anchor of the start-up benchmark: a plain Qt dialog of a login's
// size and controls, shown and painted by a program that does nothing else.
// No figure of its own: the start-up benchmark prints its goal.
#include "painted.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* form = new QFormLayout(&dialog);
    form->addRow("ユーザーID", new QLineEdit);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow("パスワード", password);
    form->addRow(new QPushButton("OK"), new QPushButton("終了"));
    bench_startup::tellWhenPainted(&dialog);
    dialog.show();
    return app.exec();
}
