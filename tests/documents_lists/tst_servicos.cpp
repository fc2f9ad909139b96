// The intermunicipal sheet ("Operação Intermunicipal", December declarations) through its named
// widgets: saving a line (insert, update by service type and municipality, the CPF/CNPJ of type
// 4, refusals), the list with its stored keys, loading, deleting, and a read-only declaration.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Table that the counts and stored-value checks below read, and the one the save, the refusals and
// the deletions are expected to touch.
const QString TabelaServicos = QStringLiteral("PELK_SERVICOS");

// December period for the declaration each test opens; the rows inserted by guardarLinha carry
// PERIODO '202312', the same month, so the form lists them.
DadosDeclaracao dezembro()
{
    DadosDeclaracao d;
    d.periodo = QStringLiteral("12/2023");
    return d;
}

// Chooses the entry of a combo that begins with the text ("" chooses none).
void escolher(QComboBox *c, const QString &inicio)
{
    // The loop stops at the first entry that begins with the text, so "1" takes the first entry
    // starting with "1". An empty text skips the loop, and a text that matches nothing leaves
    // indice at -1; either way setCurrentIndex(-1) clears the choice.
    int indice = -1;
    for (int i = 0; !inicio.isEmpty() && indice < 0 && i < c->count(); ++i)
        if (c->itemText(i).startsWith(inicio))
            indice = i;
    c->setCurrentIndex(indice);
}

// Texts for one line of the sheet, as typed; an empty service or municipality leaves that combo
// unchosen.
struct Linha {
    QString servico, municipio, cnpj, entradas, saidas;
};

// Writes a line straight into the table, bypassing the form, with VAL_SAIDA always 2. entradas
// goes into the SQL unquoted as a dot-decimal number, while municipio is stored exactly as given,
// so "120" stays unpadded.
void guardarLinha(const QString &servico, const QString &municipio, const QString &cnpj = QStringLiteral("00000000000000"),
                  const QString &entradas = QStringLiteral("10.5"))
{
    executar(QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ,"
                            " VAL_ENTRADA, VAL_SAIDA) VALUES (%1, '202312', '1', '%2', '%3', '%4', %5, 2)")
                 .arg(IE, servico, municipio, cnpj, entradas));
}

}  // namespace

// Each test opens its own form on the intermunicipal sheet through abrir and checks the widgets,
// the messages recorded by msgs() and the PELK_SERVICOS rows.
class TstServicos : public TesteFichas {
    Q_OBJECT

    std::unique_ptr<Dec0003> abrir(DadosDeclaracao d = dezembro()) { return abrirNaFicha(FichaIntermunicipal, d); }
    // Looks the service combo up by its object name.
    static QComboBox *servico(Dec0003 &f) { return f.findChild<QComboBox *>("cmbServico"); }

    // The service is chosen before the CPF/CNPJ is written, because that box opens only once type
    // 4 is chosen (see produtoInsumo).
    static void preencherLinha(Dec0003 &f, const Linha &l)
    {
        escolher(servico(f), l.servico);
        escolher(f.CmbMunicipios(), l.municipio);
        escrever(f, "TxtCNPJ", l.cnpj);
        escrever(f, "TxtValEntradas", l.entradas);
        escrever(f, "TxtValSaidas", l.saidas);
    }

private slots:
    // ---- save ---------------------------------------------------------------------------------

    void gravaLinha()
    {
        // A fresh December form offers 4 service types and 12 municipalities, with neither chosen.
        auto f = abrir();
        QVERIFY(f);
        QVERIFY(f->TabDec()->isTabVisible(FichaIntermunicipal));
        QCOMPARE(servico(*f)->count(), 4);
        QCOMPARE(servico(*f)->currentIndex(), -1);
        QCOMPARE(f->CmbMunicipios()->count(), 12);
        QCOMPARE(f->CmbMunicipios()->currentIndex(), -1);   // nothing chosen for the user
        // The combo shows a four-digit code ("0010 - "), while the stored row and the list carry
        // it padded to five ("00010").
        QCOMPARE(f->CmbMunicipios()->itemText(0).left(7), QStringLiteral("0010 - "));
        // Recolhimento is enabled first so that the check at the end shows the save did not
        // disable it again.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        // "1.234,56" is read in the Brazilian format and stored as 1234.56; the empty CPF/CNPJ is
        // stored as 14 zeros and the empty exits as 0.
        preencherLinha(*f, {"1", "0010", "", "1.234,56", ""});
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        // guardado joins the named columns with '|'.
        QCOMPARE(guardado(TabelaServicos, "IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ"),
                 QStringLiteral("190000001|202312|1|1|00010|00000000000000"));
        // Multiplying by 100 compares an exact integer, 123456, rather than the text of a floating
        // value.
        QCOMPARE(valor("SELECT VAL_ENTRADA * 100 FROM PELK_SERVICOS"), QStringLiteral("123456"));
        QCOMPARE(valor("SELECT VAL_SAIDA = 0 FROM PELK_SERVICOS"), QStringLiteral("1"));
        // The list row shows the service with its name, the padded municipality, the masked
        // CPF/CNPJ and both values formatted with two decimals.
        QCOMPARE(f->LstSubst()->rowCount(), 1);
        QCOMPARE(linhaDaLista(f->LstSubst(), 0, 5),
                 (QStringList{"1 - TRANSPORTE", "00010 - Ardenópolis", "00.000.000/0000-00", "1.234,56", "0,00"}));
        QCOMPARE(f->LstSubst()->smallIcon(0), 5);
        // A successful save clears the fields for the next line.
        QCOMPARE(servico(*f)->currentIndex(), -1);
        QCOMPARE(f->CmbMunicipios()->currentIndex(), -1);
        QCOMPARE(texto(*f, "TxtValEntradas"), QString());
        // The intermunicipal lines take no part in the assessment.
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(f->TabDec()->isTabEnabled(FichaRecolhimento));
    }

    // Service and municipality together identify a line: the same pair updates the stored line (1
    // row), and a change in either inserts a second one (2 rows).
    void chaveDaLinha_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<int>("quantas");
        QTest::newRow("mesma linha") << "1" << "0010" << 1;
        QTest::newRow("outro municipio") << "1" << "0020" << 2;
        QTest::newRow("outro servico") << "2" << "0010" << 2;
    }
    // Saves the first line through Confirmar_Tab_06 directly, then saves a second line over it.
    void chaveDaLinha()
    {
        QFETCH(QString, servico);
        QFETCH(QString, municipio);
        QFETCH(int, quantas);
        auto f = abrir();
        QVERIFY(f);
        preencherLinha(*f, {"1", "0010", "", "1,00", "2,00"});
        QVERIFY(f->Confirmar_Tab_06());
        preencherLinha(*f, {servico, municipio, "", "7,00", ""});
        msgs().limpar();
        QVERIFY(f->Confirmar_Tab_06());
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(linhas(TabelaServicos), quantas);
        QCOMPARE(f->LstSubst()->rowCount(), quantas);
        // On an update, both values are replaced: the empty exits overwrite the earlier 2,00 with
        // 0, giving "7.0|0.0".
        if (quantas == 1)
            QCOMPARE(valor("SELECT VAL_ENTRADA || '|' || VAL_SAIDA FROM PELK_SERVICOS"), QStringLiteral("7.0|0.0"));
    }

    // A line stored with the municipality's code unpadded is listed, loaded and updated by the
    // code's value.
    void municipioPeloValor()
    {
        // The stored "120" is listed as "00120", chosen in the combo as "0120", and saved back
        // still as 120 in a single row, so the update found it by the code's value.
        auto f = abrir();
        QVERIFY(f);
        guardarLinha("2", "120");
        QVERIFY(f->Carrega_List_Servicos());
        QCOMPARE(f->LstSubst()->text(0, 1), QStringLiteral("00120 - Itaverde do Sul"));
        clicar(f->LstSubst(), 0);
        QCOMPARE(f->CmbMunicipios()->currentText(), QStringLiteral("0120 - Itaverde do Sul"));
        QCOMPARE(servico(*f)->currentText(), QStringLiteral("2 - TELECOMUNICAÇÃO"));
        escrever(*f, "TxtValSaidas", "3,50");
        QVERIFY(f->Confirmar_Tab_06());
        QCOMPARE(linhas(TabelaServicos), 1);
        QCOMPARE(guardado(TabelaServicos, "COD_MUNIC, VAL_SAIDA"), QStringLiteral("120|3.5"));
    }

    // Type 4 ("PRODUTO/INSUMO") requires the counterpart's CPF/CNPJ: its box opens for that type
    // only and is checked.
    void produtoInsumo_data()
    {
        // Both a missing CPF/CNPJ and the all-zeros mask count as not informed. The expected texts
        // and titles are compared exactly, leading spaces included. guardado is the unmasked
        // number expected in the row, and it is empty when nothing should be saved.
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("sem CPF/CNPJ") << "" << "CPF/CNPJ devera ser informado" << " Aviso do Sistema" << "";
        QTest::newRow("zeros") << "00.000.000/0000-00" << "CPF/CNPJ devera ser informado" << " Aviso do Sistema" << "";
        QTest::newRow("invalido") << "529.982.247-26" << " CNPJ/CPF Inválido !" << "Aviso do Sistema" << "";
        QTest::newRow("CPF") << "529.982.247-25" << Guardado << "Aviso do Sistema" << "52998224725";
        QTest::newRow("CNPJ") << "11222333000181" << Guardado << "Aviso do Sistema" << "11222333000181";
    }
    void produtoInsumo()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        QFETCH(QString, guardado);
        auto f = abrir();
        QVERIFY(f);
        // The CPF/CNPJ box is disabled with no type and with type 1, and it opens, together with
        // its label, for type 4.
        QLineEdit *caixaCnpj = caixa(*f, "TxtCNPJ");
        QVERIFY(!caixaCnpj->isEnabled());
        escolher(servico(*f), "1");
        QVERIFY(!caixaCnpj->isEnabled());
        escolher(servico(*f), "4");
        QVERIFY(caixaCnpj->isEnabled());
        QVERIFY(f->findChild<QWidget *>("Label7(2)")->isEnabled());
        preencherLinha(*f, {"4", "0030", cnpj, "5,00", ""});
        msgs().limpar();
        // The save succeeds exactly in the rows that expect a stored number.
        const bool gravou = f->Confirmar_Tab_06();
        QCOMPARE(gravou, !guardado.isEmpty());
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        QCOMPARE(msgs().mostradas().at(0).titulo, titulo);
        if (gravou) {
            // The function is named in full because the local QString guardado hides it.
            QCOMPARE(::pelk::teste::guardado(TabelaServicos, "COD_SERV, CPFCNPJ"), QStringLiteral("4|") + guardado);
            QCOMPARE(f->LstSubst()->text(0, 2), ModPelk::Mascara_Tudo(guardado));
            QVERIFY(!caixaCnpj->isEnabled());   // cleared: no type chosen
        } else {
            // After a refusal, focus goes back to the CPF/CNPJ box and no row is written.
            QCOMPARE(::pelk::teste::foco(), QStringLiteral("TxtCNPJ"));
            QCOMPARE(linhas(TabelaServicos), 0);
        }
    }

    // A valid CPF typed with stray characters ("/" and "x") is shown with its mask once the box is
    // left. An invalid number stays as typed and is answered with the message.
    void cnpjAoSair_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("CPF") << "529.982/247x25" << "529.982.247-25" << "";
        QTest::newRow("invalido") << "52998224726" << "52998224726" << " CNPJ/CPF Inválido !";
    }
    void cnpjAoSair()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        auto f = abrir();
        QVERIFY(f);
        escolher(servico(*f), "4");
        QLineEdit *c = caixa(*f, "TxtCNPJ");
        c->setFocus();
        QTest::keyClicks(c, teclas);
        msgs().limpar();
        sair(c);
        QCOMPARE(c->text(), mostrado);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // After a valid number, focus moves on to the entries value; after an invalid one, it
        // stays in the box.
        QCOMPARE(::pelk::teste::foco(), mensagem.isEmpty() ? QStringLiteral("TxtValEntradas") : QStringLiteral("TxtCNPJ"));
    }

    // Each refused save puts focus on the widget named in foco.
    void recusas_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem servico") << "" << "" << "" << "Campo Tipo Produtos/Serviços é Obrigatório" << "cmbServico";
        QTest::newRow("sem municipio") << "3" << "" << "" << "Campo Codigo do Municipio é Obrigatório"
                                       << "CmbMunicipios";
        QTest::newRow("valor ilegivel") << "3" << "0010" << "1.2,3,4"
                                        << "O valor \"1.2,3,4\" do campo Total Entradas não é válido: nada foi "
                                           "gravado. Corrija o valor e grave novamente."
                                        << "TxtValEntradas";
    }
    // The refusal leaves the typed entries value in its box.
    void recusas()
    {
        QFETCH(QString, servico);
        QFETCH(QString, municipio);
        QFETCH(QString, entradas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrir();
        QVERIFY(f);
        preencherLinha(*f, {servico, municipio, "", entradas, ""});
        conferirGravacaoRecusada(*f, msgs(), &Dec0003::Confirmar_Tab_06, mensagem, foco, TabelaServicos);
        QCOMPARE(texto(*f, "TxtValEntradas"), entradas);
    }

    // Only digits, dots and commas are accepted: "-1a.2,5 " loses the minus, the letter and the
    // space, leaving "1.2,5".
    void filtroDosTotais()
    {
        auto f = abrir();
        QVERIFY(f);
        QLineEdit *c = caixa(*f, "TxtValSaidas");
        c->setFocus();
        QTest::keyClicks(c, QStringLiteral("-1a.2,5 "));
        QCOMPARE(c->text(), QStringLiteral("1.2,5"));
    }

    // In a read-only declaration, Frame27 is disabled and a save directly through Confirmar_Tab_06
    // is still refused with the read-only text.
    void somenteLeituraNuncaGrava()
    {
        auto f = abrir(declaracaoSomenteLeitura(dezembro()));
        QVERIFY(f);
        QVERIFY(!f->findChild<QWidget *>("Frame27")->isEnabled());
        preencherLinha(*f, {"1", "0010", "", "1,00", ""});
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_06());
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaServicos), 0);
    }

    // ---- list, loading and deleting ---------------------------------------------------------------

    void carregaEExclui()
    {
        // The raw values 1234.5 and 2 are listed as "1.234,50" and "2,00", and the stored CPF is
        // listed masked.
        auto f = abrir();
        QVERIFY(f);
        guardarLinha("1", "00020", "52998224725", "1234.5");
        guardarLinha("3", "00010");
        QVERIFY(f->Carrega_List_Servicos());
        QCOMPARE(f->LstSubst()->rowCount(), 2);
        QCOMPARE(linhaDaLista(f->LstSubst(), 0, 5),
                 (QStringList{"1 - TRANSPORTE", "00020 - Bom Retiro do Ulmo", "529.982.247-25", "1.234,50", "2,00"}));
        // The toolbar button at index 4 stays disabled until a listed line is loaded into the
        // fields.
        QVERIFY(!f->botao(4)->isEnabled());
        clicar(f->LstSubst(), 0);
        QCOMPARE(servico(*f)->currentText(), QStringLiteral("1 - TRANSPORTE"));
        QCOMPARE(f->CmbMunicipios()->currentText(), QStringLiteral("0020 - Bom Retiro do Ulmo"));
        QCOMPARE(texto(*f, "TxtCNPJ"), QStringLiteral("529.982.247-25"));
        // The loaded line is of type 1, so its CPF/CNPJ box stays closed even though it shows the
        // number.
        QVERIFY(!caixa(*f, "TxtCNPJ")->isEnabled());
        QCOMPARE(texto(*f, "TxtValEntradas"), QStringLiteral("1.234,50"));
        QCOMPARE(texto(*f, "TxtValSaidas"), QStringLiteral("2,00"));
        QVERIFY(f->botao(4)->isEnabled());

        msgs().limpar();
        // Answering Não to the confirmation keeps both rows.
        msgs().responder(Resposta::Nao);
        excluir(*f);
        QCOMPARE(msgs().textos(), QStringList{"Deseja realmente excluir o Registro"});
        QCOMPARE(linhas(TabelaServicos), 2);
        msgs().limpar();
        // An intermunicipal line is no part of the assessment: deleting it, like saving it,
        // does not oblige a new assessment run.
        f->definirFaltaApurar(false);
        f->TabDec()->setTabEnabled(8, true);
        excluir(*f);
        QCOMPARE(msgs().textos(), (QStringList{"Deseja realmente excluir o Registro", "Registro excluído com Sucesso"}));
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(f->TabDec()->isTabEnabled(8));
        QCOMPARE(linhas(TabelaServicos), 1);
        QCOMPARE(linhas(TabelaServicos, "COD_SERV = '3'"), 1);
        QCOMPARE(f->LstSubst()->rowCount(), 1);
        // After a deletion, the fields are cleared.
        QCOMPARE(servico(*f)->currentIndex(), -1);
        QCOMPARE(texto(*f, "TxtCNPJ"), QString());
    }

    // A line whose service code is not in the table is listed without a name; it still loads
    // and can be deleted.
    void servicoForaDaTabela()
    {
        // Service code 9 is not among the combo's entries: the list shows a blank name and loading
        // leaves the combo unchosen, while the municipality still loads.
        auto f = abrir();
        QVERIFY(f);
        guardarLinha("9", "00010");
        QVERIFY(f->Carrega_List_Servicos());
        QCOMPARE(f->LstSubst()->text(0, 0), QString());
        clicar(f->LstSubst(), 0);
        QCOMPARE(servico(*f)->currentIndex(), -1);
        QCOMPARE(f->CmbMunicipios()->currentText(), QStringLiteral("0010 - Ardenópolis"));
        msgs().limpar();
        excluir(*f);
        QCOMPARE(msgs().textos().last(), QStringLiteral("Registro excluído com Sucesso"));
        QCOMPARE(linhas(TabelaServicos), 0);
    }

    // excluirNoBanco makes the database refuse the delete; the error is shown with a critical icon
    // and the row stays.
    void exclusaoRecusadaPeloBanco()
    {
        auto f = abrir();
        QVERIFY(f);
        guardarLinha("1", "00010");
        QVERIFY(f->Carrega_List_Servicos());
        clicar(f->LstSubst(), 0);
        excluirNoBanco(*f, msgs(), TabelaServicos);
        QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi possível excluir o Regitro"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Critico);
        QCOMPARE(linhas(TabelaServicos), 1);
    }

    void somenteLeituraNuncaExclui()
    {
        // In a read-only declaration, Excluir returns false with the read-only text and leaves the
        // stored line in place.
        auto f = abrir(declaracaoSomenteLeitura(dezembro()));
        QVERIFY(f);
        guardarLinha("1", "00010");
        QVERIFY(f->Carrega_List_Servicos());
        clicar(f->LstSubst(), 0);
        msgs().limpar();
        QVERIFY(!f->Excluir(FichaIntermunicipal));
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaServicos), 1);
    }
};

PELK_TESTE(TstServicos)
#include "tst_servicos.moc"
