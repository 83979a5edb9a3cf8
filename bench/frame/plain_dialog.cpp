// The anchor of the start-up benchmark: a plain Qt dialog of a login's
// size and controls, shown by a program that does nothing else.
// No figure of its own: bench_startup times it beside the warehouse
// program, on one core (see startup_bench.cpp for the goal).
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
    dialog.show();
    return app.exec();
}
