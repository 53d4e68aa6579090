// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LifeRule.h"

class QFileDialog;
class QWidget;

// What the window asks of the user around files. The window owns a
// DialogPrompts; tests hand it a fake that answers at once.
class Prompts {
public:
    virtual ~Prompts() = default;
    // The file to read or to write, in the file system's encoding; nothing
    // when the user cancelled.
    virtual std::optional<std::string> fileToOpen() = 0;
    virtual std::optional<std::string> fileToSave() = 0;
    // Tells the user why an action failed; title names the action ("Open").
    virtual void showFailure(const std::string& title, const std::string& reason) = 0;
    // The rule to run instead of current; nothing when the user cancelled.
    virtual std::optional<life::LifeRule> ruleToRun(const life::LifeRule& current) = 0;
    // The generation Go to generation… goes to, offered first as current;
    // nothing when the user cancelled.
    virtual std::optional<int64_t> numberToGoTo(int64_t current) = 0;
};

// Prompts on Qt's file dialogs and message boxes.
class DialogPrompts : public Prompts {
public:
    DialogPrompts(QFileDialog* openDialog, QFileDialog* saveDialog, QWidget* owner);
    std::optional<std::string> fileToOpen() override;
    std::optional<std::string> fileToSave() override;
    void showFailure(const std::string& title, const std::string& reason) override;
    // The Rule dialog.
    std::optional<life::LifeRule> ruleToRun(const life::LifeRule& current) override;
    std::optional<int64_t> numberToGoTo(int64_t current) override;

private:
    QFileDialog* openDialog_;
    QFileDialog* saveDialog_;
    QWidget* owner_;
};
