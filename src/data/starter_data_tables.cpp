// The starter reference data as CSV. Edit the rows, not the code: each block is one table, its
// first line names the fields. Breed names fit 22 characters (longer AKC names are left out
// rather than cut), group is the AKC group number (1 Sporting, 2 Hound, 3 Working, 4 Terrier,
// 5 Toy, 6 Non-Sporting, 7 Herding).
//
// Classes: sex codes are the first letters of the default sex words "Dog" and "Bitch"; a class
// that is not divided by sex has blank sex and sex_desc. Sort keys are unique over the whole
// table and give catalog order: 1xx regular dogs, 2xx regular bitches, 3xx veterans, 4xx best
// of breed, 5xx non-regular, 6xx/7xx sweepstakes dogs/bitches, 8xx veteran sweepstakes, Jxx
// junior showmanship, Oxx obedience, Rxx rally.
//
// Catalog groups print in the order of their codes within a section (the Section tag), so the
// codes are the section's letter, a digit giving the catalog order and a letter saying what the
// group holds: B1D regular dogs, B2B regular bitches, B3V veterans, B4B best of breed, B5N
// non-regular; S1D/S2B sweepstakes and V1D/V2B veteran sweepstakes dogs/bitches. The
// sweepstakes footers carry the specials amounts: ($%1) best in sweepstakes, ($%2) best of
// opposite sex (both on the bitches' group, which prints last), ($%3) best of each sex.
#include "data/starter_data.h"

namespace bw {

namespace {

constexpr std::string_view kBreedsCsv = R"csv(breed_name,group,num_var,variety_1,variety_2,variety_3
Brittany,1,0
Cocker Spaniel,1,3,Black,ASCOB,Parti-Color
English Cocker Spaniel,1,0
English Setter,1,0
Flat-Coated Retriever,1,0
Golden Retriever,1,0
Irish Setter,1,0
Labrador Retriever,1,0
Pointer,1,0
Vizsla,1,0
Weimaraner,1,0
Afghan Hound,2,0
Basenji,2,0
Basset Hound,2,0
Beagle,2,2,13 Inch,15 Inch
Bloodhound,2,0
Borzoi,2,0
Dachshund,2,3,Longhaired,Smooth,Wirehaired
Greyhound,2,0
Rhodesian Ridgeback,2,0
Saluki,2,0
Whippet,2,0
Akita,3,0
Alaskan Malamute,3,0
Bernese Mountain Dog,3,0
Boxer,3,0
Doberman Pinscher,3,0
Great Dane,3,0
Mastiff,3,0
Newfoundland,3,0
Portuguese Water Dog,3,0
Rottweiler,3,0
Saint Bernard,3,0
Samoyed,3,0
Siberian Husky,3,0
Airedale Terrier,4,0
Border Terrier,4,0
Bull Terrier,4,2,White,Colored
Cairn Terrier,4,0
Manchester Terrier,4,2,Standard,Toy
Miniature Schnauzer,4,0
Scottish Terrier,4,0
Chihuahua,5,2,Long Coat,Smooth Coat
English Toy Spaniel,5,2,Blenheim & Prince Charles,King Charles & Ruby
Havanese,5,0
Italian Greyhound,5,0
Maltese,5,0
Miniature Pinscher,5,0
Papillon,5,0
Pekingese,5,0
Pomeranian,5,0
Pug,5,0
Shih Tzu,5,0
Yorkshire Terrier,5,0
Bichon Frise,6,0
Boston Terrier,6,0
Bulldog,6,0
Chow Chow,6,0
Dalmatian,6,0
French Bulldog,6,0
Keeshond,6,0
Lhasa Apso,6,0
Poodle,6,3,Toy,Miniature,Standard
Shiba Inu,6,0
Australian Shepherd,7,0
Belgian Tervuren,7,0
Border Collie,7,0
Briard,7,0
Cardigan Welsh Corgi,7,0
Collie,7,2,Rough,Smooth
German Shepherd Dog,7,0
Old English Sheepdog,7,0
Pembroke Welsh Corgi,7,0
Shetland Sheepdog,7,0
)csv";

constexpr std::string_view kSectionsCsv = R"csv(name,full,brief,with_score
Breed,T,F,F
Sweepstakes,F,T,F
Veteran Sweeps,F,T,F
Junior,T,F,F
Obedience,F,F,T
Rally,F,F,T
)csv";

constexpr std::string_view kClassesCsv =
    R"csv(section,classname,div_desc,sex,sex_desc,srtkey,cat_group
Breed,Puppy,6 to 9 Months,D,Dogs,101,B1D
Breed,Puppy,9 to 12 Months,D,Dogs,102,B1D
Breed,12 to 18 Months,,D,Dogs,111,B1D
Breed,Novice,,D,Dogs,121,B1D
Breed,Bred by Exhibitor,,D,Dogs,131,B1D
Breed,American-Bred,,D,Dogs,141,B1D
Breed,Open,,D,Dogs,151,B1D
Breed,Puppy,6 to 9 Months,B,Bitches,201,B2B
Breed,Puppy,9 to 12 Months,B,Bitches,202,B2B
Breed,12 to 18 Months,,B,Bitches,211,B2B
Breed,Novice,,B,Bitches,221,B2B
Breed,Bred by Exhibitor,,B,Bitches,231,B2B
Breed,American-Bred,,B,Bitches,241,B2B
Breed,Open,,B,Bitches,251,B2B
Breed,Veteran,7 to 9 Years,D,Dogs,301,B3V
Breed,Veteran,9 Years and Over,D,Dogs,302,B3V
Breed,Veteran,7 to 9 Years,B,Bitches,311,B3V
Breed,Veteran,9 Years and Over,B,Bitches,312,B3V
Breed,Best of Breed,,D,Dogs,401,B4B
Breed,Best of Breed,,B,Bitches,402,B4B
Breed,Stud Dog,,D,Dogs,501,B5N
Breed,Brood Bitch,,B,Bitches,511,B5N
Breed,Brace,,,,521,B5N
Breed,Team,,,,531,B5N
Sweepstakes,Puppy,6 to 9 Months,D,Dogs,601,S1D
Sweepstakes,Puppy,9 to 12 Months,D,Dogs,602,S1D
Sweepstakes,Junior,12 to 15 Months,D,Dogs,611,S1D
Sweepstakes,Junior,15 to 18 Months,D,Dogs,612,S1D
Sweepstakes,Puppy,6 to 9 Months,B,Bitches,701,S2B
Sweepstakes,Puppy,9 to 12 Months,B,Bitches,702,S2B
Sweepstakes,Junior,12 to 15 Months,B,Bitches,711,S2B
Sweepstakes,Junior,15 to 18 Months,B,Bitches,712,S2B
Veteran Sweeps,Veteran,7 to 9 Years,D,Dogs,801,V1D
Veteran Sweeps,Veteran,9 to 11 Years,D,Dogs,802,V1D
Veteran Sweeps,Veteran,11 Years and Over,D,Dogs,803,V1D
Veteran Sweeps,Veteran,7 to 9 Years,B,Bitches,851,V2B
Veteran Sweeps,Veteran,9 to 11 Years,B,Bitches,852,V2B
Veteran Sweeps,Veteran,11 Years and Over,B,Bitches,853,V2B
Junior,Novice,Junior,,,J01,JRS
Junior,Novice,Intermediate,,,J02,JRS
Junior,Novice,Senior,,,J03,JRS
Junior,Open,Junior,,,J11,JRS
Junior,Open,Intermediate,,,J12,JRS
Junior,Open,Senior,,,J13,JRS
Junior,Master,,,,J21,JRS
Obedience,Novice,A,,,O01,OBR
Obedience,Novice,B,,,O02,OBR
Obedience,Open,A,,,O11,OBR
Obedience,Open,B,,,O12,OBR
Obedience,Utility,A,,,O21,OBR
Obedience,Utility,B,,,O22,OBR
Obedience,Beginner Novice,A,,,O31,OBX
Obedience,Beginner Novice,B,,,O32,OBX
Obedience,Preferred Novice,,,,O41,OBX
Obedience,Graduate Novice,,,,O51,OBX
Obedience,Graduate Open,,,,O52,OBX
Obedience,Versatility,,,,O61,OBX
Obedience,Veteran,,,,O62,OBX
Rally,Rally Novice,A,,,R01,RAL
Rally,Rally Novice,B,,,R02,RAL
Rally,Rally Intermediate,,,,R11,RAL
Rally,Rally Advanced,A,,,R21,RAL
Rally,Rally Advanced,B,,,R22,RAL
Rally,Rally Excellent,A,,,R31,RAL
Rally,Rally Excellent,B,,,R32,RAL
Rally,Rally Master,,,,R41,RAL
)csv";

constexpr std::string_view kCatGroupsCsv =
    R"csv(section,cat_group,descript,header,footer1,footer2,footer3,footer4
Breed,B1D,Regular Classes - Dogs,REGULAR CLASSES - DOGS,Winners Dog ________     Reserve Winners Dog ________
Breed,B2B,Regular Classes - Bitches,REGULAR CLASSES - BITCHES,Winners Bitch ________     Reserve Winners Bitch ________
Breed,B3V,Veteran Classes,VETERAN CLASSES,Best Veteran ________
Breed,B4B,Best of Breed Competition,BEST OF BREED COMPETITION,Best of Breed ________     Best of Winners ________,Best of Opposite Sex ________,Select Dog ________     Select Bitch ________,Awards of Merit ________   ________   ________
Breed,B5N,Non-Regular Classes,NON-REGULAR CLASSES
Sweepstakes,S1D,Sweepstakes - Dogs,PUPPY AND JUNIOR SWEEPSTAKES - DOGS,Best Dog in Sweepstakes ________ ($%3)
Sweepstakes,S2B,Sweepstakes - Bitches,PUPPY AND JUNIOR SWEEPSTAKES - BITCHES,Best Bitch in Sweepstakes ________ ($%3),Best in Sweepstakes ________ ($%1)     Best of Opposite Sex ________ ($%2)
Veteran Sweeps,V1D,Veteran Sweepstakes - Dogs,VETERAN SWEEPSTAKES - DOGS,Best Veteran Dog in Sweepstakes ________ ($%3)
Veteran Sweeps,V2B,Veteran Sweepstakes - Bitches,VETERAN SWEEPSTAKES - BITCHES,Best Veteran Bitch in Sweepstakes ________ ($%3),Best in Veteran Sweeps ________ ($%1)     Best of Opposite Sex ________ ($%2)
Junior,JRS,Junior Showmanship,JUNIOR SHOWMANSHIP,Best Junior Handler ________     Reserve Best Junior Handler ________
Obedience,OBR,Regular Obedience Classes,REGULAR OBEDIENCE CLASSES,Highest Scoring Dog in the Regular Classes ________   Score ______,"High Combined Score, Open B and Utility B ________   Score ______"
Obedience,OBX,Optional Titling Classes,OPTIONAL TITLING AND NON-REGULAR CLASSES
Rally,RAL,Rally Classes,RALLY CLASSES,"High Combined Score, Rally Advanced B and Excellent B ________"
)csv";

}  // namespace

const std::vector<StarterTable>& StarterTables() {
  static const std::vector<StarterTable> tables = {
      {TableId::kBreeds, InstalledBreedFields(), kBreedsCsv},
      {TableId::kSections, CatalogTable(TableId::kSections).fields, kSectionsCsv},
      {TableId::kShowClasses, CatalogTable(TableId::kShowClasses).fields, kClassesCsv},
      {TableId::kCatGroups, CatalogTable(TableId::kCatGroups).fields, kCatGroupsCsv},
  };
  return tables;
}

}  // namespace bw
