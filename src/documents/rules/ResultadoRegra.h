#pragma once
// What a field rule or a sheet's validator decided, free of widgets: the sheet applies it
// (shows the warnings, writes the box, moves the focus) so the same rule serves the typing-time
// reaction and the save.
#include "Mensagens.h"

#include <QList>
#include <QString>
#include <optional>

namespace pelk::documentos {

// Title of every box of the document sheets.
inline const QString TituloAviso = QStringLiteral("Aviso do Sistema");

struct Aviso {
    QString texto;
    Icone icone = Icone::Exclamacao;
    QString titulo = TituloAviso;
};

struct Resultado {
    // false: the rule refused (a leave rule keeps or puts back the focus, a validator answers
    // false). A rule may also correct a box and still answer true.
    bool ok = true;
    // Shown in this order, each with an OK button.
    QList<Aviso> avisos;
    // objectName of the control that gets the focus; empty: the focus is left where it goes.
    QString foco;
    // New text of the rule's own box; nullopt: the box keeps its text.
    std::optional<QString> texto;

    QString mensagem() const { return avisos.isEmpty() ? QString() : avisos.first().texto; }
    // Shows every warning through pelk::MsgBox.
    void mostrar() const;

    static Resultado recusa(const QString &mensagem, Icone icone, const QString &foco);
};

}  // namespace pelk::documentos
