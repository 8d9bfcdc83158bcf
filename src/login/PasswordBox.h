#pragma once
// A password box that never tells anyone the password. A line edit tells the accessibility bridge every
// text it is given and every character typed into it, in plain characters, whatever it shows; a screen
// reader may read those out, and anything listening on the accessibility bus can read them. So this box
// holds only mask characters, one per character of the password, and keeps the password itself apart:
// whatever it shows, reports or announces carries no character of it.
//
// Typing, pasting and the input method insert through the box's own handlers; deleting, moving and
// selecting are the line edit's own, since they only remove or move over mask characters.
#include <QLineEdit>
#include <QString>

class QInputMethodEvent;
class QKeyEvent;

namespace gr {

class PasswordBox final : public QLineEdit {
    Q_OBJECT
  public:
    static constexpr QChar kMask = QLatin1Char('*');

    explicit PasswordBox(QWidget* parent = nullptr);

    QString Secret() const { return secret; }
    void SetSecret(const QString& password);
    // Inserts at the cursor as typing would, replacing a selection.
    void InsertSecret(const QString& text);

    // The line edit's own text is the mask: reading or writing it here would be a mistake.
    QString text() const = delete;
    void setText(const QString&) = delete;
    void insert(const QString&) = delete;

  signals:
    void secretChanged(const QString& password);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // After the line edit removed mask characters, the same characters go from the password.
    void FollowRemoval(int lengthBefore);

    QString secret;
};

} // namespace gr
