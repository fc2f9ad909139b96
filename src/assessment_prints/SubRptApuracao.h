#pragma once
// The register's entry and exit rows: one line per CFOP with the five sums of the declaration's
// documents; the exits end with the ECF line "9998" and the series-D line "9999". They run only
// inside the register and silence every error the engine raises for them.
#include "PadraoRelatorio.h"
#include "RptApuracao.h"
#include "Relatorio.h"

namespace pelk::impressoes {

// The first 98 characters of the CFOP's description; "" when the table does not hold it.
QString descricaoCfop(const QString &cfop);

class SubRptApuracaoBase : public relatorios::Relatorio {
    Q_OBJECT
public:
    const ChaveDeclaracao &chave() const { return m_chave; }

protected:
    SubRptApuracaoBase(const QString &nome, bool saidas, QObject *pai);
    void passo(const char *handler, int numero, const std::function<void()> &corpo) const;
    void aoErro(relatorios::ErroRelatorio &erro) override;
    void formatarDetalhe() override;

    QString m_nome;
    bool m_saidas;
    ChaveDeclaracao m_chave;
};

class SubRptEntrada : public SubRptApuracaoBase {
    Q_OBJECT
public:
    explicit SubRptEntrada(QObject *pai = nullptr);

protected:
    void aoInicializar() override;
};

class SubRptSaida : public SubRptApuracaoBase {
    Q_OBJECT
public:
    explicit SubRptSaida(QObject *pai = nullptr);
    const ValoresApuracao &dblOutrosValores() const { return m_outros; }

protected:
    void aoInicializar() override;

private:
    void Busca_Outros_Valores();
    ValoresApuracao m_outros{};
};

}  // namespace pelk::impressoes
