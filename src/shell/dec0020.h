#pragma once
// The splash window: shown first, it opens the database, brings the schema up to date and
// hands over to the main window.
#include <QWidget>

#include <chrono>

class MDIPELK;

class dec0020 : public QWidget {
    Q_OBJECT
public:
    explicit dec0020(QWidget *parent = nullptr);

    // The start-up: the connection and the four upkeep procedures at once; after the pause, the
    // main window, and the splash goes away (principalAberta). The pause is a timer: the event
    // loop runs meanwhile. False when the start-up was cut short.
    bool Form_Activate();

    // The pause between the upkeep and the main window: one second; tests shorten it.
    static void definirPausa(std::chrono::milliseconds pausa);

signals:
    void principalAberta(MDIPELK *principal);

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    void abrirPrincipal();
};
