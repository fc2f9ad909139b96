#pragma once
// The series-D side of the annex workspace: the page "Dados Serie D" (the ranges of the
// declaration's "Saídas Talão" sheet, the invoices of the chosen range, their entry within the
// range totals and their deletion) and the frame "Opção de Exclusão:" of the tab "Anexo Saída
// Talão". The workspace places the two widgets; this object owns their behaviour.
#include "ChaveDeclaracao.h"

#include <QObject>
#include <memory>

class QWidget;
class PELK_SerieD;
class PELK_SerieD_Detalhe;

namespace pelk::anexos {

class AnexoSerieD : public QObject {
    Q_OBJECT
public:
    // Builds both widgets (unparented until the workspace places them) and the columns of the
    // range list; loads nothing.
    AnexoSerieD(const ChaveDeclaracao &chave, QObject *pai = nullptr);
    ~AnexoSerieD() override;

    QWidget *pagina() const;            // the page "Dados Serie D"
    QWidget *quadroExclusao() const;    // the frame "Opção de Exclusão:" with "Excluir Anexo"

    // Fills the range list (LtvTaloes) from the declaration's non-cancelled ranges.
    void Carrega_List_SerieD();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace pelk::anexos
