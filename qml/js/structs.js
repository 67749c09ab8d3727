// The place of a person record (its map form) as the city record the city chooser shows:
// signed decimal degrees, south and west negative. A fresh record per call, so that a record
// handed to one chooser is never changed by a later call for another.
function convertCityData(data) {
    function degrees(text) {
        var value = Number(text)
        return isFinite(value) ? value : 0
    }
    var latitude = degrees(data.latitudeData)
    var longitude = degrees(data.longitudeData)
    return {
        city: data.city === undefined ? "" : String(data.city),
        region: data.region === undefined ? "" : String(data.region),
        country: data.country === undefined ? "" : String(data.country),
        latitude: (data.latitudeSide | 0) === 1 ? -latitude : latitude,
        longitude: (data.longitudeSide | 0) === 0 ? -longitude : longitude,
        timeZone: data.timeZone === undefined ? "" : String(data.timeZone)
    }
}
