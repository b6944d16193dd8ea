#pragma once
// What the matrix windows share of the user matrix files besides the
// reader and the writer (matrixtools/UserMatrixFile.h): their dialogs, the
// texts read put into a grid, and a grid's texts as a file.
#include <string>

#include "forms/Dialogs.h"
#include "matrixtools/UserMatrixFile.h"

namespace forms {
class StringGrid;
}

// The filter and the default extension of the user matrix files.
void SetUpUserMatrixDialog(forms::OpenDialog& dialog);
void SetUpUserMatrixDialog(forms::SaveDialog& dialog);
// Runs the dialog from the settings' matrix folder (TForm2::MatrixDir)
// with an empty file name; the save dialog asks before an existing file is
// replaced. True when a file was chosen (the dialog's FileName).
bool RunUserMatrixDialog(forms::OpenDialog& dialog);
bool RunUserMatrixDialog(forms::SaveDialog& dialog);

// The grid takes the file's counts and its texts as they are, unparsed
// (the texts are moved out of `text`).
void PutUserMatrixText(forms::StringGrid& grid, UserMatrixText&& text);
// The file's text of every cell of the grid, with the grid's counts
// (UserMatrixFileText; a cell the file cannot hold is refused).
std::string GridUserMatrixText(const forms::StringGrid& grid);
