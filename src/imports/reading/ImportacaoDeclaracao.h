#pragma once
// Reading a declaration file of our own format (a backup copy or one MORVI supplies) back into a
// new declaration in state "0". Widget-free: the import dialog shows what comes back.
//
// The whole import runs in one transaction: a refused line, a cancel or any failure leaves no row
// of the run behind (the taxpayer included). A declaration that already exists is never touched.
#include "Mensagens.h"

#include <QString>
#include <functional>
#include <optional>

namespace pelk::importacao {

enum class FimImportacao {
    Sucesso,
    ArquivoVazio,    // nothing opened, nothing written
    FalhaLinha,      // a line was refused; `linha` and `campo` say where
    Erro,            // the file could not be read, or the database failed outside any line
    Cancelada,       // the progress callback asked to stop
};

struct Resultado {
    FimImportacao fim = FimImportacao::Erro;
    int linha = 0;        // line of the failure, counted from 1 (every line counts)
    QString campo;        // the field or record check that refused the line
    QString mensagem;     // what the dialog shows
    // The box's icon and title when the import names its own (the annex imports do); otherwise
    // the dialog's: "Aviso do Sistema", exclamation on success, information else.
    std::optional<Icone> icone;
    QString titulo;
    // A box of its own shown before the result's (the declaration that already exists); an empty
    // title is the dialog's.
    std::optional<Mensagem> aviso;
    bool ok() const { return fim == FimImportacao::Sucesso; }
};

// Called after each line: bytes read so far and the file's size. Answering false cancels the
// import, which is then rolled back as a failure is.
using Progresso = std::function<bool(qint64 lidos, qint64 total)>;

Resultado importarArquivoDeclaracao(const QString &caminho, const Progresso &progresso = {});

}  // namespace pelk::importacao
