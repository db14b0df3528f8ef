#include "session/SaveFile.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <system_error>

#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "platform/text/Utf.h"
#include "session/SaveSeal.h"

namespace {

std::string PairText(const std::pair<int, int>& pair) {
    return std::to_string(pair.first) + "," + std::to_string(pair.second);
}

// The contents of a save file, or nullopt with `fault` saying what is wrong with it.
std::optional<SaveReader::Contents> ReadSaveDocument(const std::filesystem::path& file,
                                                     std::string& text, std::string& fault) {
    std::optional<std::string> read = FileIO::ReadAll(file);
    if (!read) {
        fault = FileIO::Exists(file) ? "it cannot be read" : "it is missing";
        return std::nullopt;
    }
    text = std::move(*read);
    return SaveReader::Read(text, fault);
}

// Puts `text`, a backup found whole, at `file` in one rename: `file` (when it is there) and
// the backup stay in place until then, so that a kill at any moment leaves one of them.
bool RestoreFrom(const std::filesystem::path& file, const std::string& text) {
    try {
        FileIO::WriteAtomic(file, text, false);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("GameManager.LoadSave: cannot put the backup back: ") + e.what());
        return false;
    }
}

// Where `file` (or, with `copy`, a copy of it) was kept aside, or why it could not be.
std::string KeptAside(const std::filesystem::path& file, bool copy, bool* kept = nullptr) {
    try {
        std::string aside = (copy ? FileIO::KeepCopyAside(file) : FileIO::KeepAside(file)).string();
        if (kept != nullptr) {
            *kept = true;
        }
        return aside;
    } catch (const std::exception& e) {
        return std::string("(could not be kept aside: ") + e.what() + ")";
    }
}

}  // namespace

std::filesystem::path SaveFile::PathOf(const std::filesystem::path& dataDir,
                                       const std::string& languageCode) {
    return dataDir /
           (languageCode == "tr" ? std::string("save.dat") : "save_" + languageCode + ".dat");
}

std::string SaveFile::NewestLanguage(const std::filesystem::path& dataDir) {
    std::string newest;
    std::filesystem::file_time_type newestTime{};
    for (const std::string_view code : Language::LANGUAGES) {
        const std::filesystem::path path = PathOf(dataDir, std::string(code));
        for (const std::filesystem::path& file : {path, FileIO::BackupPathOf(path)}) {
            std::error_code error;
            const auto time = std::filesystem::last_write_time(file, error);
            if (!error && (newest.empty() || time > newestTime)) {
                newest = code;
                newestTime = time;
            }
        }
    }
    return newest;
}

bool SaveFile::Missing(const std::filesystem::path& path) {
    // A save file gone beside its backup is restored from it (Load), not a first start.
    return !FileIO::Exists(path) && !FileIO::Exists(FileIO::BackupPathOf(path));
}

std::optional<SaveReader::Contents> SaveFile::Load(const std::filesystem::path& path) {
    const std::filesystem::path backup = FileIO::BackupPathOf(path);
    const bool hasFile = FileIO::Exists(path);
    if (!hasFile && !FileIO::Exists(backup)) {
        return std::nullopt;  // a language never played here
    }
    std::string text;
    std::string fault;
    if (hasFile) {
        if (std::optional<SaveReader::Contents> contents = ReadSaveDocument(path, text, fault)) {
            return contents;
        }
    } else {
        fault = "it is missing";
    }

    // The save file is damaged or gone; its backup is the file of the save before.
    std::string backupText;
    std::string backupFault = "there is none";
    std::optional<SaveReader::Contents> backupRoot;
    if (FileIO::Exists(backup)) {
        backupRoot = ReadSaveDocument(backup, backupText, backupFault);
    }
    if (backupRoot) {
        // A copy of the damaged file is kept; the file itself is replaced by the backup's
        // text in one rename.
        bool copied = false;
        const std::string keptAs = hasFile ? KeptAside(path, true, &copied) : std::string();
        if (!RestoreFrom(path, backupText) && copied) {
            // The next save would make the damaged file the backup: its copy is kept, so it
            // goes, and the backup stays the last good file.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        Log::Error("GameManager.LoadSave: " + path.string() + " is unusable (" + fault + ")" +
                   (hasFile ? ", kept as " + keptAs : std::string()) + "; loaded the backup " +
                   backup.string());
        tellPlayer_(hasFile ? "saveRestored" : "saveRecovered");
        return backupRoot;
    }
    // Nothing usable: both files are kept aside, never overwritten by the fresh start.
    const std::string keptAs = hasFile ? KeptAside(path, false) : std::string("(none)");
    std::string backupKeptAs;
    if (FileIO::Exists(backup)) {
        backupKeptAs = ", kept as " + KeptAside(backup, false);
    }
    Log::Error("GameManager.LoadSave: " + path.string() + " is unusable (" + fault + "), kept as " +
               keptAs + "; the backup is unusable (" + backupFault + ")" + backupKeptAs +
               "; starting the language afresh");
    tellPlayer_("saveUnusable");
    return std::nullopt;
}

BoardsInPlay::Boards SaveFile::TakeBoards(SaveReader::Contents& contents) {
    BoardsInPlay::Boards boards;
    for (SaveReader::Board& read : contents.boards) {
        for (const std::string& line : read.dropped) {
            Log::Warning("GameManager.LoadSave dropped " + line);
        }
        if (!read.error.empty()) {
            Log::Error(std::string("GameManager.LoadSave refused a board that cannot be read: ") +
                       read.error);
            continue;
        }
        BoardState& state = read.state;
        const std::string id = Utilities::FormatBoardId(state.categoryId, state.levelIndex);
        for (const std::string& mended : Utilities::MendBoardState(state)) {
            Log::Warning("GameManager.LoadSave board " + id + ": " + mended);
        }
        if (std::string fault = Utilities::FindBoardStateFault(state); !fault.empty()) {
            Log::Error("GameManager.LoadSave refused board " + id + ": " + fault);
            continue;
        }
        if (boards.contains(id)) {
            Log::Error(
                "GameManager.LoadSave Exception1 : An item with the same key has already "
                "been added. Key: " +
                id);
            continue;
        }
        boards.emplace(id, std::make_shared<BoardState>(std::move(state)));
    }
    return boards;
}

JsonValue SaveFile::BoardObject(const BoardState& boardState) {
    JsonValue board;
    board.Add("categoryId", boardState.categoryId);
    board.Add("levelIndex", boardState.levelIndex);
    board.Add("wordBoardSize", boardState.wordBoardSize);
    board.Add("nextHintIndex", boardState.nextHintIndex);
    board.Add("puzzleDimension", boardState.puzzleDimension);
    board.Add("version", boardState.version);
    board.Add("eggsShown", boardState.eggsShown);
    JsonValue::Array words;
    words.reserve(boardState.words.size());
    for (const std::u16string& word : boardState.words) {
        words.emplace_back(Utf::ToUtf8(word));
    }
    board.Add("words", std::move(words));
    JsonValue::Array puzzles(boardState.puzzles.begin(), boardState.puzzles.end());
    board.Add("puzzles", std::move(puzzles));
    JsonValue::Array found;
    found.reserve(boardState.foundWords.size());
    for (bool flag : boardState.foundWords) {
        found.emplace_back(flag);
    }
    board.Add("foundWords", std::move(found));
    JsonValue::Array letters;
    letters.reserve(boardState.tileLetters.size());
    for (char16_t letter : boardState.tileLetters) {
        letters.emplace_back(Utf::ToUtf8(std::u16string(1, letter)));
    }
    board.Add("tileLetters", std::move(letters));
    JsonValue::Array hints;
    for (const auto& pair : boardState.hintLettersShown) {
        hints.emplace_back(PairText(pair));
    }
    board.Add("hintLetters", std::move(hints));
    JsonValue::Array eggs;
    for (const auto& pair : boardState.eggIndexes) {
        eggs.emplace_back(PairText(pair));
    }
    board.Add("eggIndexes", std::move(eggs));
    // Written only when there is one, so that a board without extra words is stored exactly as
    // before they existed.
    if (!boardState.extraWords.empty()) {
        JsonValue::Array extra;
        extra.reserve(boardState.extraWords.size());
        for (const std::u16string& word : boardState.extraWords) {
            extra.emplace_back(Utf::ToUtf8(word));
        }
        board.Add("extraWords", std::move(extra));
    }
    return board;
}

std::weak_ptr<SaveFile::Pending> SaveFile::Take(std::filesystem::path path,
                                                const SaveComposer::Header& header,
                                                const BoardsInPlay::Boards& boards) {
    // The frame pays for the boards changed since the last save; the document is put
    // together and sealed on the writer's thread.
    auto save = std::make_shared<Pending>(Pending{std::move(path), composer_.Take(header, boards)});
    pending_.push_back(save);
    return save;
}

std::uint64_t SaveFile::Queue() {
    std::deque<std::shared_ptr<Pending>> due;
    due.swap(pending_);
    std::uint64_t ticket = 0;
    for (auto it = due.begin(); it != due.end(); ++it) {
        // Only the last snapshot taken for a file is written: an older one would be
        // replaced at once, each write costing a flush to disk.
        const std::filesystem::path& path = (*it)->path;
        if (std::none_of(std::next(it), due.end(), [&](const std::shared_ptr<Pending>& later) {
                return later->path == path;
            })) {
            ticket = writer_.Write(
                path,
                [snapshot = std::move((*it)->snapshot)] { return SaveSeal::Seal(snapshot.Text()); },
                true);
        }
    }
    return ticket;
}

void SaveFile::Flush() {
    Queue();
    writer_.Flush();
    HandleResults();
}

void SaveFile::HandleResults() {
    for (const FileWriter::Result& result : writer_.TakeResults()) {
        if (result.error.empty()) {
            failureShown_ = false;
            continue;
        }
        Log::Error("GameManager.SaveData Exception : " + result.error);
        // Told once while the saves keep failing, not at every found word.
        if (!failureShown_) {
            failureShown_ = true;
            tellPlayer_("saveFailed");
        }
    }
}
