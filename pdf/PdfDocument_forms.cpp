// PdfDocument: form XObjects. Between BeginForm and EndForm every content
// piece goes to formContent and the resources it names also to the form's
// own lists; EndForm writes the form once, and PlaceForm draws it on any
// later page, naming it in that page's resources.
#include <cmath>
#include <new>

#include "foundation/LFormatString.h"
#include "foundation/LListIterator.h"
#include "foundation/LNullProgress.h"
#include "pdf/PdfDocument.h"

namespace {

// " %s " for every entry of a non-empty list, after its key.
void AppendResourceList(LStringA& dictionary, const char* key, const PdfResourceList& resources)
{
    const LList<PdfResourceEntry>& list = resources.GetItems();
    if (!list.GetHead())
        return;
    dictionary.Append(key);
    LListIterator<PdfResourceEntry> cursor;
    for (cursor.Assign(list); cursor.IsValid(); cursor.Next())
        dictionary.AppendFormat(" %s ", cursor.Get()->text);
    dictionary.Append(">> ");
}

// The scale that maps a form side onto a placed side; 1 where either is not
// above 0 (no division by a side of 0) or the quotient is not finite.
double SideScale(double placed, double side)
{
    if (!(placed > 0) || !(side > 0))
        return 1.0;
    double scale = placed / side;
    return std::isfinite(scale) ? scale : 1.0;
}

}  // namespace

void PdfDocument::MakeFormName(char* out, int32_t number)
{
    if (number < 0)
        number = nextFormNumber++;
    LFormatString(out, int(kLNameSize), "/Fm_%.6d", number);
}

void PdfDocument::BeginForm(double width, double height)
{
    FlushPathIfOpen();
    formOpen = true;
    currentForm.SetWidth(width);
    currentForm.SetHeight(height);
    currentForm.SetObjectNumber(-1);
    formFontList.DeleteAll();
    formXObjectList.DeleteAll();
    formExtGStateList.DeleteAll();
    formPatternList.DeleteAll();
    formContent.Clear();
    // The form is drawn wherever it is placed, in the colour state found
    // there: its content writes its own fill colour.
    fillColourWritten = false;
}

int32_t PdfDocument::EndForm()
{
    if (!formOpen)
        return -1;
    // The last path piece belongs to the form: written now, it lands in
    // formContent; later it would go to the page, in the form's coordinates.
    FlushPathIfOpen();

    LStringA dictionary;
    dictionary.Append("<</Type /XObject");
    dictionary.Append(" /Subtype /Form");
    dictionary.Append(" /FormType 1");
    dictionary.AppendFormat(" /BBox [0 0 %f %f]", currentForm.GetWidth(), currentForm.GetHeight());
    dictionary.Append(" /Matrix [1 0 0 1 0 0]");
    // A soft mask's form is a transparency group (ISO 32000-1, 11.6.5.2).
    if (formIsMask)
        dictionary.Append(" /Group <</S /Transparency /CS /DeviceRGB>>");
    dictionary.Append(" /Resources <<");
    dictionary.Append("/ProcSet [/PDF ");
    if (usesImageB)
        dictionary.Append("/ImageB ");
    if (usesImageC)
        dictionary.Append("/ImageC ");
    if (usesText)
        dictionary.Append("/Text ");
    dictionary.Append("] ");
    AppendResourceList(dictionary, "/XObject <<", formXObjectList);
    AppendResourceList(dictionary, "/Font <<", formFontList);
    // A translucent colour or a pattern painted in the form is named by the
    // form's content, so the form's resources must hold it too.
    AppendResourceList(dictionary, "/ExtGState <<", formExtGStateList);
    AppendResourceList(dictionary, "/Pattern <<", formPatternList);
    dictionary.Append(">> ");

    const uint64_t rawLength = formContent.GetLength();
    LArray<unsigned char> packed;
    const bool deflated = Compress(formContent.GetText(), rawLength, packed) == LResult::kDone;
    if (deflated)
        dictionary.AppendFormat(" /Length %llu /Filter /FlateDecode", static_cast<unsigned long long>(packed.GetCount()));
    else
        dictionary.AppendFormat(" /Length %llu", static_cast<unsigned long long>(rawLength));
    dictionary.Append(" >>");

    const int32_t number = nextFormNumber;
    char name[kLNameSize];
    MakeFormName(name, -1);
    currentForm.SetObjectNumber(nextObjectNumber);
    PdfFormBox* stored = new (std::nothrow) PdfFormBox(currentForm);
    // Without memory the form is written but cannot be placed.
    if (stored)
        formMap.InsertOrReplace(name, stored);
    if (deflated)
        WriteStreamObject(dictionary.GetText(), packed.GetData(), packed.GetCount());
    else
        WriteStreamObject(dictionary.GetText(), formContent.GetText(), rawLength);
    // A mask is named by its ExtGState, never drawn itself.
    if (!formIsMask)
        AddXObjectResource(name, currentForm.GetObjectNumber());
    formOpen = false;
    formIsMask = false;
    formContent.Clear();
    // What the form's content set stays inside the form: the page's own
    // colour is written again before it is needed.
    fillColourWritten = false;
    return number;
}

bool PdfDocument::PlaceForm(int32_t number, double x, double y, double width, double height)
{
    // A negative number would take a new name and move the counter on.
    if (formOpen || !pageOpen || number < 0)
        return false;
    FlushPathIfOpen();
    char name[kLNameSize];
    MakeFormName(name, number);
    LOwner<PdfFormBox> none;
    PdfFormBox* form = formMap.Find(name, none).Get();
    if (!form)
        return false;
    const double sx = SideScale(width, form->GetWidth());
    const double sy = SideScale(height, form->GetHeight());
    // The lower-left corner lies the placed height below the flipped top,
    // so that a scaled form's top stays at y, as an image's does.
    double flippedY = y;
    FlipYToPage(flippedY);
    flippedY -= form->GetHeight() * sy;
    LStringA piece;
    // Room for any four numbers, so that the piece is never cut.
    if (!piece.Reserve(kLNameSize + 4 * 320))
        outputFile.Fail();
    piece.Format("q\r\n1 0 0 1 %f %f cm\r\n%f 0 0 %f 0 0 cm\r\n%s Do\r\nQ\r\n", x, flippedY, sx, sy, name);
    WriteContent(piece.GetText(), compress);
    // The page it ended on named it; any other page must name it too.
    AddXObjectResource(name, form->GetObjectNumber());
    return true;
}
