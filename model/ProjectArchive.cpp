/*
 * Turns a document into a byte stream and back, field by field, with nothing in the calls that
 * names a field. Each Store function therefore has a Load function that must read the same types
 * in the same order, and a change to one needs the matching change in the other. Lists carry a
 * count and a record header before each element, while fixed arrays and embedded structures follow
 * bare. Loading checks values as they arrive; a failed check throws out of the nested loaders to
 * Guarded, which turns it into an ArchiveLoadResult.
 */
#include "model/ProjectArchive.h"

#include <new>

#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"

namespace {

// Limits m_nPoints for gun compensation and run-up curves alike: 5 loads, 6 is refused.
constexpr uint8_t kMaxPoints = 5;
// Bead types up to and including this one load; a higher value is refused.
constexpr uint16_t kLastBeadType = CChannel::kRandomLength;

// ---- storing ----

void StoreGunComp(CArchiveWriter& out, const CGunComp& gun) {
  // The arrays are written without their lengths, so changing the size of one in CGunComp changes
  // the file layout.
  for (float offset : gun.m_fTriggerOffset) out.WriteFloat(offset);
  for (uint16_t speed : gun.m_wSpeed) out.WriteWord(speed);
  for (float comp : gun.m_fOnComp) out.WriteFloat(comp);
  for (float comp : gun.m_fOffComp) out.WriteFloat(comp);
  out.WriteWord(gun.m_wMode);
  out.WriteByte(gun.m_nPoints);  // last in the file although declared second
}

void StoreRunUp(CArchiveWriter& out, const CRunUp& runUp) {
  for (uint16_t speed : runUp.m_wSpeed) out.WriteWord(speed);
  for (uint8_t pct : runUp.m_nPct) out.WriteByte(pct);
  out.WriteByte(runUp.m_nPoints);
  out.WriteByte(runUp.m_nPurgePct);
  out.WriteByte(runUp.m_nMinPct);
  out.WriteByte(runUp.m_nMaxPct);
}

void StoreChannel(CArchiveWriter& out, const CChannel& channel) {
  out.WriteByte(channel.m_nTrigger);
  out.WriteWord(channel.m_wBeadType);
  out.WriteFloat(channel.m_fInterval);
  out.WriteFloat(channel.m_fOnTime);
  out.WriteFloat(channel.m_fActivateSpeed);
  out.WriteByte(channel.m_nGlueSavings);
  out.WriteFloat(channel.m_fBeginMargin);
  out.WriteFloat(channel.m_fEndMargin);
  out.WriteCount(static_cast<uint32_t>(channel.m_beads.size()));
  for (const CBead& bead : channel.m_beads) {
    // Each bead has its own record header, which LoadChannel consumes with ReadNewObject before it
    // reads the two floats.
    out.WriteNewObject("CBead", kArchiveSchema);
    out.WriteFloat(bead.m_fOrigin);
    out.WriteFloat(bead.m_fLength);
  }
  // Embedded in the channel and so written without a record header, unlike the document's own gun
  // records in StoreProjectArchive.
  StoreGunComp(out, channel.m_gunComp);
}

void StoreTrigger(CArchiveWriter& out, const CTrigger& trigger) {
  out.WriteFloat(trigger.m_fMinDistance);
  out.WriteFloat(trigger.m_fMaxDistance);
  out.WriteLong(trigger.m_lReserved1);
  out.WriteLong(trigger.m_lPalletizing);
  out.WriteWord(trigger.m_wGlueCount);
  out.WriteWord(trigger.m_wSkipCount);
}

void StoreProgram(CArchiveWriter& out, const CProgram& program) {
  out.WriteLong(program.m_nNumber);
  out.WriteText(program.m_strDescription);
  // The count is written as it stands, but LoadProgram accepts exactly four channels and two
  // triggers. A program must have been through Initialize, or have been loaded, before it is
  // stored.
  out.WriteCount(static_cast<uint32_t>(program.m_channels.size()));
  for (const CChannel& channel : program.m_channels) {
    out.WriteNewObject("CChannel", kArchiveSchema);
    StoreChannel(out, channel);
  }
  out.WriteCount(static_cast<uint32_t>(program.m_triggers.size()));
  for (const CTrigger& trigger : program.m_triggers) {
    out.WriteNewObject("CTrigger", kArchiveSchema);
    StoreTrigger(out, trigger);
  }
  // Neither count nor header: the array's fixed size tells the loader how many curves follow.
  for (const CRunUp& runUp : program.m_runUp) StoreRunUp(out, runUp);
}

// ---- loading ----

void Check(bool condition) {
  // Ends the whole load, however deeply nested the caller is; the user sees kUnexpectedFileFormat.
  if (!condition) throw ArchiveFormatError();
}

void LoadGunComp(CArchiveReader& in, CGunComp& gun) {
  for (float& offset : gun.m_fTriggerOffset) offset = in.ReadFloat();
  for (uint16_t& speed : gun.m_wSpeed) speed = in.ReadWord();
  for (float& comp : gun.m_fOnComp) comp = in.ReadFloat();
  for (float& comp : gun.m_fOffComp) comp = in.ReadFloat();
  gun.m_wMode = in.ReadWord();
  gun.m_nPoints = in.ReadByte();
  Check(gun.m_nPoints <= kMaxPoints);
}

void LoadRunUp(CArchiveReader& in, CRunUp& runUp) {
  for (uint16_t& speed : runUp.m_wSpeed) speed = in.ReadWord();
  for (uint8_t& pct : runUp.m_nPct) pct = in.ReadByte();
  runUp.m_nPoints = in.ReadByte();
  runUp.m_nPurgePct = in.ReadByte();
  runUp.m_nMinPct = in.ReadByte();
  runUp.m_nMaxPct = in.ReadByte();
  Check(runUp.m_nPoints <= kMaxPoints);
}

void LoadChannel(CArchiveReader& in, CChannel& channel) {
  channel.m_nTrigger = in.ReadByte();
  // Trigger sources count from 1 in the file, so 0 is refused as well as 3.
  Check(channel.m_nTrigger == 1 || channel.m_nTrigger == 2);
  channel.m_wBeadType = in.ReadWord();
  Check(channel.m_wBeadType <= kLastBeadType);
  channel.m_fInterval = in.ReadFloat();
  channel.m_fOnTime = in.ReadFloat();
  channel.m_fActivateSpeed = in.ReadFloat();
  channel.m_nGlueSavings = in.ReadByte();
  channel.m_fBeginMargin = in.ReadFloat();
  channel.m_fEndMargin = in.ReadFloat();
  // The count sizes the reserve below, so the bead limit is applied here, before memory is
  // requested.
  uint32_t beads = in.ReadCount(CChannel::kMaxBeads);
  channel.m_beads.reserve(beads);
  for (uint32_t i = 0; i < beads; ++i) {
    in.ReadNewObject(ArchiveClass::kBead);
    float origin = in.ReadFloat();
    float length = in.ReadFloat();
    // Appends, so the channel must arrive with an empty bead list, as one newly made by
    // LoadProgram's resize does.
    channel.m_beads.emplace_back(origin, length);
  }
  LoadGunComp(in, channel.m_gunComp);
}

void LoadTrigger(CArchiveReader& in, CTrigger& trigger) {
  trigger.m_fMinDistance = in.ReadFloat();
  trigger.m_fMaxDistance = in.ReadFloat();
  trigger.m_lReserved1 = in.ReadLong();
  trigger.m_lPalletizing = in.ReadLong();
  trigger.m_wGlueCount = in.ReadWord();
  trigger.m_wSkipCount = in.ReadWord();
}

// Expects a newly made program: its empty lists are grown by resize and then filled in place.
void LoadProgram(CArchiveReader& in, CProgram& program) {
  program.m_nNumber = in.ReadLong();
  program.m_strDescription = in.ReadText();
  uint32_t channels = in.ReadCount(CProgram::kChannels);
  // ReadCount is given only an upper limit; this check also refuses a program with fewer channels,
  // such as 3.
  Check(channels == CProgram::kChannels);
  program.m_channels.resize(channels);
  for (CChannel& channel : program.m_channels) {
    in.ReadNewObject(ArchiveClass::kChannel);
    LoadChannel(in, channel);
  }
  uint32_t triggers = in.ReadCount(CProgram::kTriggers);
  Check(triggers == CProgram::kTriggers);
  program.m_triggers.resize(triggers);
  for (CTrigger& trigger : program.m_triggers) {
    in.ReadNewObject(ArchiveClass::kTrigger);
    LoadTrigger(in, trigger);
  }
  for (CRunUp& runUp : program.m_runUp) LoadRunUp(in, runUp);
}

// Runs a load and maps its exceptions to results: a format fault and a lack of memory each get
// their own message. Exceptions of other types pass through to the caller. Nothing already written
// to the document is undone.
template <typename LoadFn>
ArchiveLoadResult Guarded(LoadFn&& load) {
  try {
    load();
    return {};
  } catch (const ArchiveFormatError&) {
    return {false, kUnexpectedFileFormat};
  } catch (const std::bad_alloc&) {
    return {false, kFailedToOpenDocument};
  }
}

}  // namespace

std::string StoreProjectArchive(const CMorletDoc& doc) {
  CArchiveWriter out;
  out.WriteLong(doc.m_lReserved1);
  out.WriteWord(doc.m_wOperatingMode);
  out.WriteWord(doc.m_wAutoStart);
  out.WriteWord(doc.m_wProgramWord);
  out.WriteByte(doc.m_bReserved2);
  out.WriteLong(doc.m_lReserved3);
  out.WriteLong(doc.m_lReserved4);
  out.WriteWord(doc.m_wAlarmSpeed);
  out.WriteFloat(doc.m_fDisableSpeed);
  out.WriteWord(doc.m_wReenableMode);
  out.WriteWord(doc.m_wTrigPolarity[0]);
  out.WriteWord(doc.m_wTrigPolarity[1]);
  out.WriteLong(doc.m_bLatch);
  // From here the stream departs from the declaration order in CMorletDoc: remote recall goes
  // before purge hammer, and the programs go before the gun records. The loader follows the
  // stream, so rearranging the class must not rearrange these calls.
  out.WriteLong(doc.m_bRemoteRecall);
  out.WriteLong(doc.m_bPurgeHammer);
  out.WriteWord(doc.m_wRemoteOutputs);
  out.WriteWord(doc.m_wRemoteInputs);
  out.WriteCount(static_cast<uint32_t>(doc.m_programs.size()));
  for (const CProgram& program : doc.m_programs) {
    out.WriteNewObject("CProgram", kArchiveSchema);
    StoreProgram(out, program);
  }
  out.WriteCount(static_cast<uint32_t>(doc.m_gunComps.size()));
  for (const CGunComp& gun : doc.m_gunComps) {
    out.WriteNewObject("CGunComp", kArchiveSchema);
    StoreGunComp(out, gun);
  }
  return out.Take();
}

// Three bare texts in a fixed order, with no count or header; LoadSideArchive can tell them apart
// only by position.
std::string StoreSideArchive(const CMorletDoc& doc) {
  CArchiveWriter out;
  out.WriteText(doc.m_strNotes);
  out.WriteText(doc.m_strAuthor);
  out.WriteText(doc.m_strProductionLine);
  return out.Take();
}

// Fields are assigned as they are read, so a failure halfway leaves the earlier ones changed. The
// lifecycle functions therefore load into a separate document and move it over only on success.
ArchiveLoadResult LoadProjectArchive(std::string_view bytes, CMorletDoc& doc) {
  return Guarded([&] {
    CArchiveReader in(bytes);
    doc.m_lReserved1 = in.ReadLong();
    doc.m_wOperatingMode = in.ReadWord();
    doc.m_wAutoStart = in.ReadWord();
    doc.m_wProgramWord = in.ReadWord();
    doc.m_bReserved2 = in.ReadByte();
    doc.m_lReserved3 = in.ReadLong();
    doc.m_lReserved4 = in.ReadLong();
    doc.m_wAlarmSpeed = in.ReadWord();
    doc.m_fDisableSpeed = in.ReadFloat();
    doc.m_wReenableMode = in.ReadWord();
    doc.m_wTrigPolarity[0] = in.ReadWord();
    doc.m_wTrigPolarity[1] = in.ReadWord();
    doc.m_bLatch = in.ReadLong();
    doc.m_bRemoteRecall = in.ReadLong();
    doc.m_bPurgeHammer = in.ReadLong();
    doc.m_wRemoteOutputs = in.ReadWord();
    doc.m_wRemoteInputs = in.ReadWord();

    doc.m_gunComps.clear();  // the file's gun records replace the constructed ones
    // Reached only when there are bytes to read: LoadInto returns early for an empty file, and
    // that document stays a new project.
    doc.m_bNewProject = false;
    uint32_t programs = in.ReadCount(CMorletDoc::kMaxPrograms);
    doc.m_programs.clear();
    doc.m_programs.reserve(programs);
    for (uint32_t i = 0; i < programs; ++i) {
      in.ReadNewObject(ArchiveClass::kProgram);
      // The reference stays good while the list grows, because the store allocates each program
      // separately.
      CProgram& program = doc.m_programs.emplace_back();
      // The number is known only after loading, so the order check follows: 0, 3, 7 is accepted,
      // while 0, 3, 3 fails at the third program.
      LoadProgram(in, program);
      // Ascending, unique numbers from 0 (the factory program first): a get or a send works
      // by list position and counts on it. The program never writes another order.
      Check(program.m_nNumber >= 0 && (i == 0 || program.m_nNumber > doc.m_programs[i - 1].m_nNumber));
    }
    uint32_t guns = in.ReadCount(CMorletDoc::kGuns);
    // All four gun records must be there; a shorter list is refused, not filled up with defaults.
    Check(guns == CMorletDoc::kGuns);
    doc.m_gunComps.resize(guns);
    for (CGunComp& gun : doc.m_gunComps) {
      in.ReadNewObject(ArchiveClass::kGunComp);
      LoadGunComp(in, gun);
    }
  });
}

ArchiveLoadResult LoadSideArchive(std::string_view bytes, CMorletDoc& doc) {
  return Guarded([&] {
    CArchiveReader in(bytes);
    // All three texts are read into locals first, so a stream cut short leaves the document's
    // texts as they were.
    std::string notes = in.ReadText();
    std::string author = in.ReadText();
    std::string line = in.ReadText();
    doc.m_strNotes = std::move(notes);
    doc.m_strAuthor = std::move(author);
    doc.m_strProductionLine = std::move(line);
  });
}
