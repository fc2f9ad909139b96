#pragma once
// Sheet 3 ("ECF") of the declaration form: the cash-register Z readings of the declaration, one
// per register (ECF number) and day, with their counters and grand totals and, in the frame
// "Situação Tributária", the day's sales split by tax situation. A reading is stored in PELK_ECF
// and its situations in PELK_ECF_Situacao_Tributaria through PELK_ECF; a save writes both in one
// transaction, so a reading is never stored without the situations listed with it.
//
// LtvST is the working copy of the situations of the reading on the sheet: adding and removing
// rows changes only the list and the ICMS total until the reading is saved.
#include "FichaDocumento.h"
#include "PELK_ECF.h"
#include "RegrasECF.h"

class QComboBox;
class QPushButton;

namespace pelk::documentos {

class FichaECF : public FichaDocumento {
    Q_OBJECT
public:
    FichaECF(formulario::Dec0003 &form, QWidget *pagina);

    // The sheet's record object (objECF).
    const PELK_ECF &registro() const { return m_obj; }

    // cmdAdd (and Enter in TxtValSituacao): the situation of the combo with the typed amount
    // into LtvST.
    void cmdAdd_Click();
    // cmdExcluir: the selected row out of LtvST.
    void cmdExcluir_Click();
    // Carrega_List_Situacao: LtvST from the stored situations of one reading.
    void carregarSituacoes(const QString &numeroECF, const QString &dataEmissao);

protected:
    Resultado validar() override;
    bool preencherRegistro() override;
    bool existe() override;
    Efeito gravar(bool incluir) override;
    void recarregarLista() override;
    bool buscarDocumento(const ChaveDocumento &chave) override;
    void mostrarDocumento() override;
    QString perguntaExclusao() const override;
    Efeito excluirDocumento() override;
    QString mensagemExcluido() const override;
    QString mensagemFalhaExclusao() const override;
    void limparCampos() override;

private:
    void montar(QWidget *pagina);
    void ligarRegras();
    QString texto(const char *nome) const;
    // Calcula_RendaBruta: the gross sale from the grand totals (and the ICMS box emptied outside
    // regime 1).
    void calcularVendaBruta();
    // The rows of LtvST as the rules see them.
    QList<LinhaSituacao> linhasSituacao() const;
    // The entry chosen in cmbSituacao; -1 when its text is typed (a rate).
    int entradaEscolhida() const;
    void aplicarSituacao(const ResultadoSituacao &r, int linhaRemovida);
    bool gravarSituacoes(const QList<LinhaSituacao> &linhas);

    QComboBox *m_situacao = nullptr;
    QComboBox *m_modelo = nullptr;
    QPushButton *m_incluir = nullptr, *m_remover = nullptr;   // the situation's "Incluir" / "Excluir"
    PELK_ECF m_obj;
};

// Carrega_List_ECF: the declaration's readings into LtvECF from one query, each row with its
// stored key (register number and day); LtvST is emptied unless a reading is loaded on the sheet.
bool Carrega_List_ECF(formulario::Dec0003 &form);

// Registers the sheet, its save Confirmar_Tab_04 and its list loader Carrega_List_ECF.
void registrarFichaECF(formulario::ProcedimentosDocumentos &procedimentos);

}  // namespace pelk::documentos
