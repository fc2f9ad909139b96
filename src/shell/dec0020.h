#pragma once
// The splash window: shown first, it opens the database, brings the schema up to date and
// hands over to the main window.
#include <QWidget>

class MDIPELK;

class dec0020 : public QWidget {
    Q_OBJECT
public:
    explicit dec0020(QWidget *parent = nullptr);

    // The start-up: connection, the four upkeep procedures, one second's pause, the main
    // window; then the splash goes away. Returns the main window (nullptr when the start-up
    // was cut short).
    MDIPELK *Form_Activate();

protected:
    void paintEvent(QPaintEvent *evento) override;
};
