// The project document's "IntergreenGeometry" member: the streams and conflict points the
// intergreen times are computed from. Written only when the project holds a stream, so that a
// project without geometry keeps exactly the document it had.
#pragma once

class TJsonIn;
class TJsonWriter;
struct TIntergreenGeometry;

void WriteGeometry(TJsonWriter &w, const TIntergreenGeometry &geometry);
// Reads the member when present (groupCount: the document's signal groups); every value is
// checked and a refusal names its element. Throws TJsonFormatError.
void ReadGeometry(const TJsonIn &root, TIntergreenGeometry &geometry, int groupCount);
