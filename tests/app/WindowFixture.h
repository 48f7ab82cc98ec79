#pragma once
// A fresh main window with scripted dialogs and a folder for its files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "FakeDialogs.h"
#include "app/GridModel.h"
#include "app/StatusPanels.h"
#include "app/TFormMain.h"

namespace kelvane {

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() { FreshWindow(); }

  void FreshWindow() {
    window.reset();
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    window = std::make_unique<TFormMain>(std::move(fake), RecoveryFolder(), SettingsFile());
  }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }

  // The text the grid view shows in grid cell (column, row), header row and row numbers included.
  QString Shown(int column, int row) const {
    const GridModel* model = window->Model();
    if (row == 0) return model->headerData(column - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (column == 0) return model->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
    return model->index(row - 1, column - 1).data().toString();
  }

  // Saving a table of records with errors asks first: the answer that saves.
  void SaveAnywayIfErrors() {
    if (window->Document().Problems().Count(Severity::Error) > 0)
      dialogs->errorSaveAnswers.push_back(SaveWithErrors::SaveAnyway);
  }

  // Where the window keeps unsaved edits, and what it remembers between
  // runs; each test starts without either, beside its folder of files.
  QString RecoveryFolder() const { return places.filePath("recovery"); }
  QString SettingsFile() const { return places.filePath("settings.conf"); }

  // Drops URLs on the window the way the desktop does, and lets the queued load run.
  void DropUrls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    QApplication::processEvents();
  }

  QString Panel(int panel) const { return window->Status()->PanelText(panel); }

  QTemporaryDir folder;
  QTemporaryDir places;
  FakeDialogs* dialogs;
  std::unique_ptr<TFormMain> window;
};

}  // namespace kelvane
