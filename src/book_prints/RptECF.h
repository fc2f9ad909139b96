#pragma once
// The ECF summary map: per cash register one block of day readings, each day's amounts broken
// down by tax situation, and under the block the register's totals. Every register starts on a
// page of its own.
#include "Moeda.h"
#include "PadraoRelatorio.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

class QWidget;

namespace pelk::livros {

// One stored total of a day reading by tax situation.
struct SituacaoEcf {
    QString situacao;
    QVariant valor;    // ValImposto; Null counts as zero
    QVariant debito;   // ICMSDebito; Null counts as zero
};

// The register's accumulators, numbered as the footer's columns: 1 to 3 the rates 12%, 17%, 25%,
// 4 Tn1, 5 Tn2, 6 exempt, 7 other, 8 tax substitution, 9 ICMS, 10 accounting value, 11 the
// day's movement (index 0 unused).
using TotaisEcf = std::array<Moeda, 12>;

// The computed cells of one day line, as amounts (a cell prints only when its amount is above 0).
struct DiaEcf {
    // Situation sums by accumulator number 1 to 8 (index 0 unused).
    std::array<Moeda, 9> situacoes{};
    Moeda bruto;          // every amount of the day
    Moeda liquido;        // the gross less the OUTRAS shown
    Moeda icms;           // every debit of the day
};

// Accumulator number (1 to 8) of a situation code, trimmed and upper-cased first; 0 for a code
// with no column of its own (Tn1 or Tn2, decided by the day's order).
int colunaSituacaoEcf(const QString &situacao);

// The day's line from its situation rows in the order they were read, adding the line to the
// register's totals.
DiaEcf calcularDiaEcf(const QVector<SituacaoEcf> &linhas, TotaisEcf &totais);

// "Standard" when above zero, else empty: how every computed amount of the map prints.
QString valorMapaEcf(const Moeda &valor);

class RptECF : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptECF(QObject *pai = nullptr);

    const TotaisEcf &totais() const { return dblTotaisECF; }

    // The computed cells of the current line from the situation rows of one register and day
    // ("DD/MM/YYYY"), and the line added to the register's totals.
    void BUSCA_VALORES_DETALHE_ECF(const QString &numEcf, const QString &data);

protected:
    void inicializarRelatorio() override;
    void formatarCabecalhoGrupo() override;
    void formatarDetalhe() override;
    void formatarRodapeGrupo() override;

private:
    void definirCelula(const QString &nome, const QString &texto);

    TotaisEcf dblTotaisECF{};
};

// Print-menu entry 4: a new map of the declaration open now.
void abrirRptECF(QWidget *pai);

}  // namespace pelk::livros
