#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/BoardState.h"
#include "data/JsonValue.h"
#include "platform/storage/FileWriter.h"
#include "session/BoardsInPlay.h"
#include "session/SaveComposer.h"
#include "session/SaveReader.h"

// A language's save file: where it lies, reading it back with its checks and its backup,
// and writing it. Snapshots are taken on the frame (SaveComposer) and written by a writer
// thread (FileWriter), the newest of each file once; their failures are logged and told to
// the player once while they last.
class SaveFile {
public:
    // One snapshot waiting for its write.
    struct Pending {
        std::filesystem::path path;
        SaveComposer::Snapshot snapshot;
    };

    // `tellPlayer` shows the player the text-table entry it is given.
    explicit SaveFile(std::function<void(const std::string& key)> tellPlayer)
        : tellPlayer_(std::move(tellPlayer)) {}

    // The save file of `languageCode` in `dataDir`.
    static std::filesystem::path PathOf(const std::filesystem::path& dataDir,
                                        const std::string& languageCode);
    // The language whose save file (or its backup) was written last, "" when none has one.
    static std::string NewestLanguage(const std::filesystem::path& dataDir);
    // True when neither `path` nor its backup exists.
    static bool Missing(const std::filesystem::path& path);

    // The contents of the file at `path`, or of its backup when the file is damaged or gone
    // (the damaged file kept aside and replaced by the backup's text); nullopt when there is
    // neither or neither is usable (both kept aside). Each of these is logged and told.
    std::optional<SaveReader::Contents> Load(const std::filesystem::path& path);
    // The boards of `contents` that can be played, filed by board id; every board mended,
    // refused or given twice is logged.
    static BoardsInPlay::Boards TakeBoards(SaveReader::Contents& contents);
    // The board object of the file.
    static JsonValue BoardObject(const BoardState& boardState);

    // Takes a snapshot of the document for `path`; it is written by the next Queue or Flush.
    // The snapshot is held weakly by the result: it expires once handed to the writer.
    std::weak_ptr<Pending> Take(std::filesystem::path path, const SaveComposer::Header& header,
                                const BoardsInPlay::Boards& boards);
    // Hands the newest snapshot of each file to the writer; the ticket of the last one, 0
    // when there was none.
    std::uint64_t Queue();
    bool Written(std::uint64_t ticket) const { return writer_.Written(ticket); }
    // Writes every snapshot taken, at once, and hears how it went.
    void Flush();
    // Logs the writes that failed and tells the player once while they keep failing.
    void HandleResults();

private:
    std::function<void(const std::string& key)> tellPlayer_;
    std::deque<std::shared_ptr<Pending>> pending_;
    FileWriter writer_;
    // The text of each board as last saved, made again only when the board has changed.
    SaveComposer composer_;
    // The player was told that saving fails; cleared by the next save that succeeds.
    bool failureShown_ = false;
};
