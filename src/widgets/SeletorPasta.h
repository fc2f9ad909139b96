#pragma once
// The folder picker the forms that write a file share: a list of the machine's volumes
// (`drvDestino`) and the folder tree of the chosen one (`drtDestino`). It starts at the user's
// home folder and keeps the chosen folder; a volume that cannot be read is refused with the
// system's message and the folder stays where it was.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QTreeView;
class QWidget;

namespace pelk {

class SeletorPasta : public QObject {
    Q_OBJECT
public:
    // What the volume list shows after a volume was refused: the one before it, or the one the
    // user picked (the folder stays the previous one either way). The import dialog goes back
    // to the volume before without a box: a card reader without a card is no error there.
    enum class AposRecusa { VoltaUnidade, MantemUnidade, VoltaSemAviso };

    // Creates both controls as children of `pai` (the caller lays them out).
    SeletorPasta(QWidget *pai, AposRecusa aposRecusa, QObject *dono = nullptr);

    QComboBox *unidades() const { return m_unidades; }
    QTreeView *pastas() const { return m_arvore; }

    // The chosen folder in the system's notation ("/" for a volume's root).
    QString pasta() const { return m_pasta; }

    // The list and the tree as the user found them: the volume that holds the home folder, the
    // tree opened down to it and the home folder chosen.
    void iniciar();

    // A volume was picked in the list: the tree moves to its root, or the volume is refused.
    void unidadeEscolhida();
    // The tree's current folder changed.
    void pastaEscolhida();

    // The tree's height for `linhas` folders, frame included.
    int alturaPastas(int linhas) const;

    // The volumes a file may be written to, the one holding the home folder among them.
    static QStringList unidadesDisponiveis();

signals:
    void pastaAlterada(const QString &pasta);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void definirPasta(const QString &pasta);
    // The tree's current folder is brought into view once, when the tree is shown and the folders
    // above it are read (they are read in the background, and their rows push it down as they
    // come). Until then it waits; the user's first touch of the tree (a click, the wheel, a key,
    // the scroll bar) cancels it, so no row moves under the pointer afterwards. The program's own
    // moves (the start, a volume chosen) ask for it again.
    void mostrarAtual();
    void agendarMostrarAtual();
    void tentarMostrarAtual();
    bool acimaDaAtualLidas() const;

    QComboBox *m_unidades = nullptr;
    QTreeView *m_arvore = nullptr;
    QFileSystemModel *m_modelo = nullptr;
    AposRecusa m_aposRecusa;
    QString m_unidadeAtual;
    QString m_pasta;
    QSet<QString> m_lidas;  // folders the model has read
    bool m_mostrarAtual = false;
    bool m_tentativaAgendada = false;
};

}  // namespace pelk
