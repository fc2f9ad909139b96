#pragma once
// Sheets 0 ("Notas Fiscais de Entradas") and 1 ("Notas Fiscais de Saidas") of the declaration
// form: one invoice per CFOP in its fields, the declaration's invoices in LtvEntradas /
// LtvSaidas, stored as rows of PELK_NOTAS_FISCAIS through PELK_Notas_Fiscais (TipoNota 1 / 2).
// The two sheets differ only in their controls' names, the cancelled box of the outgoing one,
// the entry date of the incoming one, the rules' variants and a few texts.
#include "FichaDocumento.h"
#include "PELK_Notas_Fiscais.h"

class QCheckBox;

namespace pelk::documentos {

class FichaNotas : public FichaDocumento {
    Q_OBJECT
public:
    // tipoNota 1: sheet 0, incoming; 2: sheet 1, outgoing.
    FichaNotas(formulario::Dec0003 &form, QWidget *pagina, int tipoNota);

    // The sheet's record object (objNotaEntrada / objNotaSaida).
    const PELK_Notas_Fiscais &registro() const { return m_obj; }

    // The names of one sheet's controls (defined with the sheet).
    struct Nomes;

protected:
    Resultado validar() override;
    bool preencherRegistro() override;
    bool existe() override;
    Efeito gravar(bool incluir) override;
    QString mensagemGravado(bool incluir) const override;
    void recarregarLista() override;
    bool buscarDocumento(const ChaveDocumento &chave) override;
    void mostrarDocumento() override;
    QString perguntaExclusao() const override;
    Efeito excluirDocumento() override;
    QString mensagemExcluido() const override;
    QString mensagemFalhaExclusao() const override;

private:
    bool entrada() const { return m_tipo == 1; }
    void montar(QWidget *pagina);
    void ligarRegras();
    void recalcularCarga();
    QString texto(const char *nome) const;

    int m_tipo;
    const Nomes &m_n;
    QCheckBox *m_cancelada = nullptr;   // "Nota Cancelada" (exits only), kept as montar makes it
    PELK_Notas_Fiscais m_obj;
};

// Carrega_List_Notas: both invoice lists from one query, each row with its stored key; then the
// entry credit of the assessment sheet is recomputed (Acumular_CreditosEntradas, when offered).
bool Carrega_List_Notas(formulario::Dec0003 &form);
// The statement it reads (its three "?" the declaration's IE, period and type).
QString consultaListasNotas();

}  // namespace pelk::documentos
