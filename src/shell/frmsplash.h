#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QTimer;

// The splash window: the product's name, maker and version for three seconds, or until a
// character key or a click inside its frame closes it.
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QFrame *Frame1 = nullptr;
    QLabel *Picture1 = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *lblCompanyProduct = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *lblPlatform = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCompany = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void watchKeys(QWidget *widget);
};
